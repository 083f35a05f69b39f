/*
 * Edits a tournament definition on an 800 x 600 touch dialog with three pages: settings and
 * machines, participants, and prize money. Contacts read from the contact store are cached in
 * entries_ by id. The two player lists hold only ids in their items and draw through entry() and
 * thumbnail(), so every id must pass through rememberRow before it is listed. Moving, sorting and
 * filtering rebuild list items and then refresh the counters and prize figures. Text fields are
 * read-only and change through the host's prompt or the keypad opened on release. The state is
 * saved to and loaded from a ".dart" ini file, and Start checks name, machines, participant count
 * and money before closing with result 1.
 */
#include "dialogs/properties_dialog.h"

#include "dialogs/keypad_dialog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "base/ini_file.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "dialogs/properties_widgets.h"
#include "host/dialog_host.h"
#include "host/file_name_cleaner.h"
#include "host/qt_text.h"
#include "lang/zv_lan.h"
#include "views/player_pictures.h"

namespace rz {

namespace {

// Start refuses fewer active participants than this.
constexpr int kMinParticipants = 5;
// The untranslated window title, also handed to the translation target.
const char* const kDesignedCaption = "Turnierdaten";

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Buttons never take keyboard focus; the 48-pixel minimum keeps them usable as touch targets.
QPushButton* makeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(48);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit* makeField(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);  // typed through the on-screen prompt
    field->setMinimumHeight(44);
    return field;
}

PropertiesTouchComboBox* makeCombo(const char* name, QWidget* parent) {
    auto* combo = new PropertiesTouchComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

// Folds byte by byte through foldCp1252, so the search compares case-insensitively in the
// single-byte encoding and lengths stay the same.
std::string lowerCp1252(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(foldCp1252(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// The order of steps matters. The pages are built before fillLists fills their combos, and
// fillLists runs before FillContactList reads the sex combo. Translation happens once all widgets
// carry their object names.
TfrmProperties::TfrmProperties(PropertiesDependencies deps, QWidget* parent)
    : QDialog(parent), deps_(std::move(deps)) {
    thumbnails_ = ThumbnailCache(deps_.contacts);
    setObjectName("frmProperties");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString::fromUtf8(kDesignedCaption));
    setFixedSize(800, 600);

    // A caller that gives no default picture gets the one from the program folder; the entry
    // delegates receive it by value when the players page is built.
    if (deps_.defaultPicture.isNull())
        deps_.defaultPicture.load(QDir(QString::fromStdString(deps_.programFolder)).filePath("system/dat/dgDefaultUser.png"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* caption = makeLabel("lCaption", windowTitle(), this);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);
    layout->addWidget(caption);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pcMain");
    layout->addWidget(pages_, 1);
    const char* pageNames[] = {"tsProperties", "tsPlayers", "tsPrize"};
    const char* pageTexts[] = {"Eigenschaften", "Teilnehmer", "Preisgeld"};
    std::array<QWidget*, 3> pages{};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget(pages_);
        pages[i]->setObjectName(QLatin1String(pageNames[i]));
        pages[i]->setProperty("tabSheet", true);
        pages_->addTab(pages[i], QString::fromUtf8(pageTexts[i]));
    }
    // The two crowded pages use a smaller type; every control stays a touch target.
    for (QWidget* crowded : {pages[1], pages[2]})
        crowded->setStyleSheet("QPushButton, QComboBox, QLineEdit { min-height: 44px; max-height: 48px; font-size: 16px; }"
                               "QLabel { font-size: 16px; }");
    buildPropertiesPage(pages[0]);
    buildPlayersPage(pages[1]);
    buildPrizePage(pages[2]);

    auto* buttons = new QHBoxLayout;
    auto* btnOpen = makeButton("btnOpen", QString::fromUtf8("Öffnen"), this);
    auto* btnSave = makeButton("btnSave", "Speichern", this);
    auto* btnStart = makeButton("btnStart", "Starten", this);
    auto* btnCancel = makeButton("btnCancel", "Abbrechen", this);
    for (auto* b : {btnOpen, btnSave}) {
        b->setMinimumWidth(150);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    for (auto* b : {btnStart, btnCancel}) {
        b->setMinimumWidth(150);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmProperties::btnOpenClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmProperties::btnSaveClick);
    connect(btnStart, &QPushButton::clicked, this, &TfrmProperties::btnStartClick);
    // Cancel closes with result 3.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(3); });

    lNoName_ = makeLabel("lNoName", "Bitte geben Sie eine Bezeichnung für das Turnier ein.", this);
    lNoName_->setText(QString::fromUtf8("Bitte geben Sie eine Bezeichnung für das Turnier ein."));
    lNoName_->hide();

    if (deps_.lan) {
        PropertiesTranslationTarget target(this, "frmProperties", kDesignedCaption);
        deps_.lan->translateDialog(target);
        // Translation may change the window title, so the caption label is set from it again.
        caption->setText(windowTitle());
    }
    fillLists();
    pages_->setCurrentIndex(0);
    // Edit and delete act on focusList_, which starts on the active list until a list is pressed.
    focusList_ = ovActive_;
    FillContactList();
    UpdateCounters();
    UpdatePrizes();
    // The prize figures are recomputed whenever the prize page (index 2) becomes current.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2) UpdatePrizes();
    });
}

TfrmProperties::~TfrmProperties() = default;

// Labels and fields fill column 0 and 1 row by row. The machine list spans every row in column 2.
void TfrmProperties::buildPropertiesPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(10);
    lName_ = makeLabel("lName", "Bezeichnung:", page);
    edName_ = makeField("edName", "Default", page);
    auto* lGeschlecht = makeLabel("lGeschlecht", "Geschlecht:", page);
    cbGeschlecht_ = makeCombo("cbGeschlecht", page);
    auto* lSystem = makeLabel("lSystem", "System:", page);
    cbSystem_ = makeCombo("cbSystem", page);
    lOrder_ = makeLabel("lOrder", "Anordnung:", page);
    cbOrder_ = makeCombo("cbOrder", page);
    auto* lGameSort = makeLabel("lGameSort", "Spielreihenfolge:", page);
    cbGameSort_ = makeCombo("cbGameSort", page);
    auto* lAutomaten = makeLabel("lAutomaten", "Automaten:", page);
    ovAutomaten_ = new QListWidget(page);
    ovAutomaten_->setObjectName("ovAutomaten");
    ovAutomaten_->setItemDelegate(new PropertiesMachineDelegate(ovAutomaten_));
    ovAutomaten_->setUniformItemSizes(true);

    int row = 0;
    for (auto [label, widget] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {lName_, edName_}, {lGeschlecht, cbGeschlecht_}, {lSystem, cbSystem_}, {lOrder_, cbOrder_},
             {lGameSort, cbGameSort_}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    auto* machines = new QVBoxLayout;
    machines->addWidget(lAutomaten);
    machines->addWidget(ovAutomaten_, 1);
    grid->addLayout(machines, 0, 2, row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(24);

    edName_->installEventFilter(this);
    // Only the second system entry (index 1) uses the order setting.
    connect(cbSystem_, &QComboBox::currentIndexChanged, this, [this](int index) {
        cbOrder_->setEnabled(index == 1);
        lOrder_->setEnabled(index == 1);
    });
    connect(cbGeschlecht_, &QComboBox::currentIndexChanged, this, [this] { FillContactList(); });
    // A tap anywhere on a machine row toggles its check, not just a tap on the box.
    connect(ovAutomaten_, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

// Both player columns are built by one lambda, which returns the column layout and list and hands
// back the count label and sort combos through its reference parameters.
void TfrmProperties::buildPlayersPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(6);
    auto* tools = new QHBoxLayout;
    auto* btnNew = makeButton("btnNewContact", "Neuer Kontakt", page);
    auto* btnEdit = makeButton("btnEditContact", "Kontakt bearbeiten", page);
    auto* btnDelete = makeButton("btnDeleteContact", QString::fromUtf8("Kontakt löschen"), page);
    auto* btnImport = makeButton("btnImport", "Importieren", page);
    for (auto* b : {btnNew, btnEdit, btnDelete, btnImport}) {
        b->setStyleSheet("font-size: 14px; padding-left: 6px; padding-right: 6px;");
        tools->addWidget(b);
    }
    lSearch_ = makeLabel("lSearch", "Suchen:", page);
    edSearch_ = makeField("edSearch", "", page);
    edSearch_->setMinimumWidth(70);
    auto* btnClear = makeButton("btnClearSearch", "X", page);
    btnClear->setFixedWidth(44);
    tools->addWidget(lSearch_);
    tools->addWidget(edSearch_, 1);
    tools->addWidget(btnClear);
    layout->addLayout(tools);

    auto delegateLookup = [this](int id) { return entry(id); };
    auto delegateThumb = [this](int id) { return thumbnail(id); };
    auto makeColumn = [&](const char* listName, const char* caption, const char* captionText, const char* count,
                          const char* sortLabel, const char* sortKey, const char* sortDir, QLabel*& countLabel,
                          QComboBox*& keyCombo, QComboBox*& dirCombo) {
        auto* column = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        head->addWidget(makeLabel(caption, QString::fromUtf8(captionText), page));
        head->addStretch(1);
        countLabel = makeLabel(count, "", page);
        head->addWidget(countLabel);
        column->addLayout(head);
        column->addWidget(makeLabel(sortLabel, "Sortieren nach:", page));
        auto* sortRow = new QHBoxLayout;
        keyCombo = makeCombo(sortKey, page);
        dirCombo = makeCombo(sortDir, page);
        sortRow->addWidget(keyCombo);
        sortRow->addWidget(dirCombo);
        column->addLayout(sortRow);
        auto* list = new PropertiesPlayerList(page);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setObjectName(QLatin1String(listName));
        list->setItemDelegate(new PropertiesEntryDelegate(delegateLookup, delegateThumb, deps_.defaultPicture, list));
        column->addWidget(list, 1);
        return std::make_pair(column, list);
    };
    auto [left, database] = makeColumn("ovDatabase", "lDatabase", "Angelegt:", "lCountLeft", "lSortLeft", "cbSortLeft",
                                       "cbSortLeftAsc", lCountLeft_, cbSortLeft_, cbSortLeftAsc_);
    auto [right, active] = makeColumn("ovActive", "lActive", "Aktive Teilnehmer", "lCountRight", "lSortRight",
                                      "cbSortRight", "cbSortRightAsc", lCountRight_, cbSortRight_, cbSortRightAsc_);
    ovDatabase_ = database;
    ovActive_ = active;
    // Partners let an entry be dragged from one list to the other; a drop moves the selected entry
    // of the list it came from.
    ovDatabase_->setPartner(ovActive_);
    ovActive_->setPartner(ovDatabase_);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    auto* btnAdd = makeButton("btnAdd", QString(QChar(0x25B6)), page);
    auto* btnRemove = makeButton("btnRemove", QString(QChar(0x25C0)), page);
    for (auto* b : {btnAdd, btnRemove}) {
        b->setFixedSize(56, 56);
        middle->addWidget(b);
    }
    middle->addStretch(1);

    auto* freilose = new QHBoxLayout;
    freilose->addWidget(makeLabel("lFreilose", QString::fromUtf8("Freilos(e) hinzufügen"), page));
    cbFreilose_ = makeCombo("cbFreilose", page);
    freilose->addWidget(cbFreilose_, 1);
    right->addLayout(freilose);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { MoveEntry(ovDatabase_, ovActive_); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { MoveEntry(ovActive_, ovDatabase_); });
    connect(ovDatabase_, &QListWidget::itemDoubleClicked, this, [this] { MoveEntry(ovDatabase_, ovActive_); });
    connect(ovActive_, &QListWidget::itemDoubleClicked, this, [this] { MoveEntry(ovActive_, ovDatabase_); });
    connect(ovActive_, &PropertiesPlayerList::droppedFromPartner, this, [this] { MoveEntry(ovDatabase_, ovActive_); });
    connect(ovDatabase_, &PropertiesPlayerList::droppedFromPartner, this, [this] { MoveEntry(ovActive_, ovDatabase_); });
    // Pressing a list makes it the one the edit and delete buttons act on.
    connect(ovDatabase_, &PropertiesPlayerList::pressed, this, [this] { focusList_ = ovDatabase_; });
    connect(ovActive_, &PropertiesPlayerList::pressed, this, [this] { focusList_ = ovActive_; });
    // Each sort combo re-sorts only its own list.
    for (auto [combo, list] : {std::pair{cbSortLeft_, ovDatabase_}, std::pair{cbSortLeftAsc_, ovDatabase_},
                               std::pair{cbSortRight_, ovActive_}, std::pair{cbSortRightAsc_, ovActive_}}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, list = list] {
            list->clearSelection();
            SortList(list);
        });
    }
    connect(btnNew, &QPushButton::clicked, this, &TfrmProperties::btnNewContactClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmProperties::btnEditContactClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmProperties::btnDeleteContactClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmProperties::btnImportClick);
    connect(btnClear, &QPushButton::clicked, this, [this] { edSearch_->clear(); });
    // The search field is read-only, so this refilter runs after a prompt, after the clear button,
    // or when code sets the text.
    connect(edSearch_, &QLineEdit::textChanged, this, [this] { FillContactList(); });
    edSearch_->installEventFilter(this);
}

// Five places default to shares of 50, 30, 20, 0 and 0 percent. Any change to fee, share or
// currency recomputes the figures at once.
void TfrmProperties::buildPrizePage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(8);
    lNenngeldCaption_ = makeLabel("lNenngeldCaption", "Nenngeld:", page);
    lNenngeldCaption_->setToolTip("Nenngeld");
    edNenngeld_ = makeField("edNenngeld", "9,90", page);
    cbCurrency_ = makeCombo("cbCurrency", page);
    grid->addWidget(lNenngeldCaption_, 0, 0);
    grid->addWidget(edNenngeld_, 0, 1);
    grid->addWidget(cbCurrency_, 0, 2);
    lNenngeld1_ = makeLabel("lNenngeld1", "", page);
    lNenngeld2_ = makeLabel("lNenngeld2", "", page);
    grid->addWidget(lNenngeld1_, 1, 0, 1, 2);
    grid->addWidget(lNenngeld2_, 1, 2, 1, 2);
    const char* defaults[] = {"50", "30", "20", "0", "0"};
    for (int i = 0; i < 5; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const QByteArray n = QByteArray::number(i + 1);
        lPlatzCaption_[k] = makeLabel(("lPlatzCaption" + n).constData(), QString("%1. Platz").arg(i + 1), page);
        lPlatzCaption_[k]->setToolTip(QString::fromUtf8("Gewinn für %1. Platz").arg(i + 1));
        edPlatz_[k] = makeField(("edPlatz" + n).constData(), defaults[i], page);
        edPlatz_[k]->setMaximumWidth(140);
        lPlatz_[k] = makeLabel(("lPlatz" + n).constData(), "", page);
        lPlatz_[k]->setMinimumWidth(160);
        lPlatz_[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(lPlatzCaption_[k], 2 + i, 0);
        grid->addWidget(edPlatz_[k], 2 + i, 1);
        grid->addWidget(makeLabel(("lPercent" + n).constData(), "%", page), 2 + i, 2);
        grid->addWidget(lPlatz_[k], 2 + i, 3);
        edPlatz_[k]->installEventFilter(this);
        connect(edPlatz_[k], &QLineEdit::textChanged, this, [this] { UpdatePrizes(); });
    }
    lWarning_ = makeLabel("lWarning", "", page);
    lWarning_->setStyleSheet("color: #ff6060; font-weight: bold;");
    lWarning_->setWordWrap(true);
    grid->addWidget(lWarning_, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
    edNenngeld_->installEventFilter(this);
    connect(edNenngeld_, &QLineEdit::textChanged, this, [this] { UpdatePrizes(); });
    connect(cbCurrency_, &QComboBox::currentIndexChanged, this, [this] { UpdatePrizes(); });
}

// Signals are blocked while each combo is filled, so no refilter or re-sort runs before every
// combo has its items.
void TfrmProperties::fillLists() {
    auto fill = [this](QComboBox* combo, std::initializer_list<int> texts) {
        QSignalBlocker block(combo);
        for (int n : texts) combo->addItem(text(n));
        combo->setCurrentIndex(0);
    };
    fill(cbGeschlecht_, {60, 61, 62});
    fill(cbSystem_, {63, 64});
    fill(cbOrder_, {85, 86});
    fill(cbGameSort_, {87, 88});
    for (QComboBox* c : {cbSortLeft_, cbSortRight_}) fill(c, {54, 55, 56, 57});
    for (QComboBox* c : {cbSortLeftAsc_, cbSortRightAsc_}) fill(c, {58, 59});
    {
        QSignalBlocker block(cbCurrency_);
        cbCurrency_->addItems({QString(QChar(0x20AC)), "$", QString(QChar(0x00A3))});
        cbCurrency_->setCurrentIndex(0);
    }
    // The system combo starts at index 0, where the order setting does not apply.
    cbOrder_->setEnabled(false);
    lOrder_->setEnabled(false);
}

// Without a language the missing-text marker is shown, and formatted() does the same.
QString TfrmProperties::text(int n) const {
    return fromCp1252(deps_.lan ? deps_.lan->text(n) : std::string(TzvLan::kMissingText));
}

QString TfrmProperties::formatted(int n, long long number) const {
    return fromCp1252(deps_.lan ? deps_.lan->formatted(n, {number}) : std::string(TzvLan::kMissingText));
}

QString TfrmProperties::formatted(int n, const std::string& value) const {
    return fromCp1252(deps_.lan ? deps_.lan->formatted(n, {value}) : std::string(TzvLan::kMissingText));
}

void TfrmProperties::message(int caption, const QString& msg, const QString& description) {
    // Without a host, messages are dropped.
    if (!deps_.host) return;
    deps_.host->Message(deps_.lan ? deps_.lan->text(caption) : std::string(), toCp1252(msg), toCp1252(description));
}

const TExtInfo* TfrmProperties::entry(int id) const {
    auto it = entries_.find(id);
    // Gives null for an id that was never remembered or has been erased.
    return it == entries_.end() ? nullptr : &it->second;
}

const QImage* TfrmProperties::thumbnail(int id) { return thumbnails_.get(id); }

void TfrmProperties::rememberRow(const ContactRow& row) {
    TExtInfo info = ExtInfoFromContact(row);
    // Players listed in playingElsewhere get a note; the entry is stored under the contact's
    // idIndex.
    if (const auto it = deps_.playingElsewhere.find(info.id); it != deps_.playingElsewhere.end() && deps_.lan)
        info.note = deps_.lan->formatted(130, {it->second});
    entries_[row.contact.idIndex] = std::move(info);
}

// Ids without a cached entry are refused, so every list item resolves through entry(). The item
// text is just the id; the delegate draws the rest.
bool TfrmProperties::addEntry(PropertiesPlayerList* list, int id) {
    if (!entry(id)) return false;
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, id);
    item->setText(QString::number(id));
    list->addItem(item);
    return true;
}

// In list order; this order becomes Player/0, Player/1, … in a saved definition.
std::vector<int> TfrmProperties::participantIds() const {
    std::vector<int> ids;
    for (int i = 0; i < ovActive_->count(); ++i) ids.push_back(PropertiesPlayerList::entryId(ovActive_->item(i)));
    return ids;
}

std::vector<int> TfrmProperties::contactListIds() const {
    std::vector<int> ids;
    for (int i = 0; i < ovDatabase_->count(); ++i) ids.push_back(PropertiesPlayerList::entryId(ovDatabase_->item(i)));
    return ids;
}

// Clears the selection first; an id of 0 or below leaves nothing selected. Only the first matching
// item is selected and scrolled into view.
static void selectId(PropertiesPlayerList* list, int id) {
    list->clearSelection();
    if (id <= 0) return;
    for (int i = 0; i < list->count(); ++i) {
        if (PropertiesPlayerList::entryId(list->item(i)) == id) {
            list->item(i)->setSelected(true);
            list->setCurrentRow(i, QItemSelectionModel::Select);
            list->scrollToItem(list->item(i));
            return;
        }
    }
}

// Every row from the store is remembered, including filtered ones, so entries for active
// participants stay current. The database list then gets only rows that are not participants,
// match the sex filter (1 "m", 2 "w", 0 any) and contain the search in surname or first name. For
// example, "mei" matches "MEIER".
void TfrmProperties::FillContactList() {
    const int remembered = ovDatabase_->selectedId();
    const std::string search = lowerCp1252(toCp1252(edSearch_->text()));
    const int sex = cbGeschlecht_->currentIndex();
    std::unordered_set<int> participants;
    for (int id : participantIds()) participants.insert(id);

    std::vector<ContactRow> rows;
    if (deps_.contacts && deps_.statistics) deps_.contacts->listForTournament(*deps_.statistics, rows);
    ovDatabase_->setUpdatesEnabled(false);
    ovDatabase_->clear();
    for (const ContactRow& row : rows) {
        const ContactRecord& c = row.contact;
        rememberRow(row);
        if (participants.count(c.idIndex)) continue;
        if (sex == 1 && c.strGeschlecht != "m") continue;
        if (sex == 2 && c.strGeschlecht != "w") continue;
        if (!search.empty() && lowerCp1252(c.strNachname).find(search) == std::string::npos &&
            lowerCp1252(c.strVorname).find(search) == std::string::npos)
            continue;
        addEntry(ovDatabase_, c.idIndex);
    }
    ovDatabase_->setUpdatesEnabled(true);
    selectId(ovDatabase_, remembered);
    // The singular text is used for exactly one entry.
    lCountLeft_->setText(formatted(ovDatabase_->count() == 1 ? 143 : 23, ovDatabase_->count()));
}

// A negative combo index is clamped to the first key. stable_sort keeps entries that compare equal
// in their previous order, and an id without an entry compares as an empty TExtInfo. The list is
// rebuilt from the sorted ids and its selection restored.
void TfrmProperties::SortList(PropertiesPlayerList* list) {
    const bool left = list == ovDatabase_;
    const auto key = static_cast<PlayerSortKey>(std::max(0, (left ? cbSortLeft_ : cbSortRight_)->currentIndex()));
    const int direction = (left ? cbSortLeftAsc_ : cbSortRightAsc_)->currentIndex();
    const int selected = list->selectedId();
    std::vector<int> ids;
    for (int i = 0; i < list->count(); ++i) ids.push_back(PropertiesPlayerList::entryId(list->item(i)));
    const TExtInfo empty;
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const TExtInfo* ea = entry(a);
        const TExtInfo* eb = entry(b);
        return CompareParticipants(ea ? *ea : empty, eb ? *eb : empty, key, direction) < 0;
    });
    list->setUpdatesEnabled(false);
    list->clear();
    for (int id : ids) addEntry(list, id);
    list->setUpdatesEnabled(true);
    selectId(list, selected);
}

// Moves one entry per call: the last selected row found when scanning from the bottom. The source
// then selects the item now at that row, or its new last item. For example, moving row 4 of 5
// selects row min(4, 3) = 3. The target is re-sorted and gets back its previous selection, and the
// counters and prizes follow the changed participant count.
void TfrmProperties::MoveEntry(PropertiesPlayerList* source, PropertiesPlayerList* target) {
    const int remembered = target->selectedId();
    target->clearSelection();
    int row = -1;
    for (int i = source->count() - 1; i >= 0; --i) {
        if (source->item(i)->isSelected()) {
            row = i;
            break;
        }
    }
    if (row < 0) return;
    const int id = PropertiesPlayerList::entryId(source->item(row));
    addEntry(target, id);
    delete source->takeItem(row);
    if (source->count() > 0) selectId(source, PropertiesPlayerList::entryId(source->item(std::min(row, source->count() - 1))));
    SortList(target);
    selectId(target, remembered);
    UpdateCounters();
    UpdatePrizes();
}

// The byes combo is rebuilt from the active count and reset to its first choice on every change.
void TfrmProperties::UpdateCounters() {
    lCountLeft_->setText(formatted(ovDatabase_->count() == 1 ? 143 : 23, ovDatabase_->count()));
    lCountRight_->setText(formatted(ovActive_->count() == 1 ? 144 : 24, ovActive_->count()));
    cbFreilose_->clear();
    for (int byes : ByesChoices(ovActive_->count())) cbFreilose_->addItem(QString::number(byes));
    if (cbFreilose_->count() > 0) cbFreilose_->setCurrentIndex(0);
}

// The decimal separator is a comma for language index 0 and a point otherwise. The pool text is
// kept in poolText_ for the definition's "Complete" value. The over-100 warning takes precedence
// over the zero-sum one.
void TfrmProperties::UpdatePrizes() {
    const int participants = ovActive_->count();
    std::array<std::string, 5> shares;
    for (std::size_t i = 0; i < shares.size(); ++i) shares[i] = toCp1252(edPlatz_[i]->text());
    const PrizeSummary summary = ComputePrizeSummary(toCp1252(edNenngeld_->text()), participants, shares);
    const char separator = deps_.languageIndex == 0 ? ',' : '.';
    const std::string currency = toCp1252(cbCurrency_->currentText());
    poolText_ = formatCurrency(summary.pool, separator, 2);
    lNenngeld1_->setText(formatted(25, participants));
    lNenngeld2_->setText(formatted(26, poolText_ + " " + currency));
    lWarning_->setText(summary.overHundred ? text(27) : summary.shareSum == 0 ? text(146) : QString());
    for (std::size_t i = 0; i < lPlatz_.size(); ++i)
        lPlatz_[i]->setText(fromCp1252(formatCurrency(summary.amounts[i], separator, 2) + currency));
}

// When the list starts empty, only the first name comes up ticked.
void TfrmProperties::setMachines(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(fromCp1252(name), ovAutomaten_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(ovAutomaten_->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

std::string TfrmProperties::tournamentName() const { return toCp1252(edName_->text()); }

// The cleaned tournament name plus ".dart" in the program folder.
std::string TfrmProperties::definitionPath() const {
    return QDir(QString::fromStdString(deps_.programFolder))
               .filePath(QString::fromStdString(CleanFileName(tournamentName()) + ".dart"))
        .toStdString();
}

// Creates the "files" folder on each call if it is missing.
std::string TfrmProperties::filesFolder() const {
    QDir dir(QString::fromStdString(deps_.programFolder));
    dir.mkpath("files");
    return dir.filePath("files").toStdString();
}

// Machines are numbered 0, 1, … over the ticked ones only. Each player gets an id under "Player"
// and a name in its own "Player_Data<i>" section. "Complete" is the pool from the last
// UpdatePrizes call, so callers recompute before writing.
bool TfrmProperties::WriteDefinition(const std::string& path) const {
    IniFile ini;
    const char* settings = "Settings";
    ini.writeString(settings, "Name", tournamentName());
    ini.writeInteger(settings, "Sex", cbGeschlecht_->currentIndex());
    ini.writeInteger(settings, "Mode", cbSystem_->currentIndex());
    ini.writeInteger(settings, "Spacing", cbOrder_->currentIndex());
    ini.writeInteger(settings, "GameSort", cbGameSort_->currentIndex());
    ini.writeString(settings, "Freilose", cbFreilose_->count() > 0 ? toCp1252(cbFreilose_->currentText()) : std::string());
    int n = 0;
    for (int i = 0; i < ovAutomaten_->count(); ++i) {
        const QListWidgetItem* item = ovAutomaten_->item(i);
        if (item->checkState() == Qt::Checked) ini.writeString("Automaten", std::to_string(n++), toCp1252(item->text()));
    }
    const std::vector<int> players = participantIds();
    for (std::size_t i = 0; i < players.size(); ++i) {
        ini.writeInteger("Player", std::to_string(i), players[i]);
        const TExtInfo* info = entry(players[i]);
        ini.writeString("Player_Data" + std::to_string(i), "Name", info ? info->name : std::string());
    }
    ini.writeString("Price", "Start", toCp1252(edNenngeld_->text()));
    ini.writeString("Price", "Complete", poolText_);
    ini.writeString("Price", "Currency", toCp1252(cbCurrency_->currentText()));
    for (std::size_t i = 0; i < edPlatz_.size(); ++i)
        ini.writeString("Price", std::to_string(i + 1), toCp1252(edPlatz_[i]->text()));
    return ini.save(path);
}

// Does nothing if the file cannot be loaded. Both lists are cleared and refilled before the
// settings are applied. An out-of-range stored index falls back to 0. Machines named in the file
// are ticked, and others keep their state.
void TfrmProperties::ReadDefinition(const std::string& path) {
    const auto ini = IniFile::loadProfile(path);
    if (!ini) return;
    ovActive_->clear();
    ovDatabase_->clear();
    FillContactList();
    edName_->setText(fromCp1252(ini->readString("Settings", "Name")));
    auto setIndex = [](QComboBox* combo, int index) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
    };
    setIndex(cbGeschlecht_, ini->readInteger("Settings", "Sex", 0));
    setIndex(cbSystem_, ini->readInteger("Settings", "Mode", 0));
    setIndex(cbOrder_, ini->readInteger("Settings", "Spacing", 0));
    setIndex(cbGameSort_, ini->readInteger("Settings", "GameSort", 0));
    for (int n = 0;; ++n) {
        const std::string* name = ini->value("Automaten", std::to_string(n));
        if (!name) break;
        for (int i = 0; i < ovAutomaten_->count(); ++i) {
            if (toCp1252(ovAutomaten_->item(i)->text()) == *name) ovAutomaten_->item(i)->setCheckState(Qt::Checked);
        }
    }
    std::unordered_set<int> added;
    // Players are read from Player/0 up to the first missing key. Non-positive ids, repeated ids
    // and contacts the store cannot load are skipped.
    for (int n = 0;; ++n) {
        const std::string key = std::to_string(n);
        if (!ini->hasKey("Player", key)) break;
        const int id = ini->readInteger("Player", key, 0);
        if (id <= 0 || added.count(id) || !deps_.contacts || !deps_.statistics) continue;
        std::optional<ContactRow> row;
        if (!deps_.contacts->load(id, *deps_.statistics, row) || !row) continue;
        rememberRow(*row);
        addEntry(ovActive_, id);
        added.insert(id);
    }
    const char* shareDefaults[] = {"50", "30", "20", "0", "0"};
    {
        // Money fields are set with signals blocked, so the figures are recomputed once at the end
        // and not once per field.
        QSignalBlocker b1(edNenngeld_);
        edNenngeld_->setText(fromCp1252(ini->readString("Price", "Start", "9,90")));
        for (std::size_t i = 0; i < edPlatz_.size(); ++i) {
            QSignalBlocker b(edPlatz_[i]);
            edPlatz_[i]->setText(fromCp1252(ini->readString("Price", std::to_string(i + 1), shareDefaults[i])));
        }
        QSignalBlocker b2(cbCurrency_);
        const int currency = cbCurrency_->findText(fromCp1252(ini->readString("Price", "Currency", "\x80")));
        if (currency >= 0) cbCurrency_->setCurrentIndex(currency);
    }
    // Refilled again so that the loaded participants no longer appear in the database list.
    FillContactList();
    // Set directly because the system combo emits no change signal when its index stayed the same.
    cbOrder_->setEnabled(cbSystem_->currentIndex() == 1);
    lOrder_->setEnabled(cbSystem_->currentIndex() == 1);
    UpdateCounters();
    UpdatePrizes();
    ovActive_->clearSelection();
    ovDatabase_->clearSelection();
}

// Checks run in order: name, duplicate running tournament, ticked machine, participant count, then
// money. Each failure shows its message and switches to the page holding the problem. The
// duplicate test compares the untrimmed name exactly.
void TfrmProperties::btnStartClick() {
    const QString name = edName_->text();
    if (name.trimmed().isEmpty()) {
        // The name gives the definition its file name; an empty one would give ".dart".
        message(28, lNoName_->text(), QString());
        pages_->setCurrentIndex(0);
        edName_->setFocus();
        return;
    }
    const std::string typed = toCp1252(name);
    if (std::find(deps_.runningTournaments.begin(), deps_.runningTournaments.end(), typed) !=
        deps_.runningTournaments.end()) {
        message(13, formatted(52, typed), text(53));
        pages_->setCurrentIndex(0);
        edName_->setFocus();
        return;
    }
    bool ticked = false;
    for (int i = 0; i < ovAutomaten_->count(); ++i) ticked |= ovAutomaten_->item(i)->checkState() == Qt::Checked;
    if (!ticked) {
        message(28, text(29), text(30));
        pages_->setCurrentIndex(0);
        return;
    }
    if (ovActive_->count() < kMinParticipants) {
        message(28, text(31), text(32));
        pages_->setCurrentIndex(1);
        return;
    }
    if (HasNegativeMoney()) {
        message(28, text(147), QString());
        pages_->setCurrentIndex(2);
        return;
    }
    // Recomputed so poolText_ is current for whoever reads the dialog after it closes.
    UpdatePrizes();
    done(1);
}

void TfrmProperties::btnOpenClick() {
    const std::string folder = filesFolder();
    std::string path;
    bool chosen = false;
    // A supplied chooseFile is preferred. The host's selection is given the folder plus "/" as its
    // start path and reports a choice with 1.
    if (deps_.chooseFile) {
        chosen = deps_.chooseFile(folder, ".dart|", 16, path);
    } else if (deps_.host) {
        path = folder + "/";
        chosen = deps_.host->SelectFile("", path, ".dart|", 16) == 1;
    }
    if (chosen && !path.empty()) ReadDefinition(path);
}

// The name is cleaned before the prompt and again after it, since the typed name may contain
// characters a file name cannot. The file always goes into the files folder.
void TfrmProperties::btnSaveClick() {
    if (!deps_.host) return;
    std::string name = CleanFileName(tournamentName());
    if (deps_.host->TextPrompt(deps_.lan ? deps_.lan->text(37) : std::string(), name, false) != 1) return;
    name = CleanFileName(name);
    UpdatePrizes();
    WriteDefinition(filesFolder() + "/" + name + ".dart");
}

// The editor is called with 0 for a new contact; a negative id means nothing was created. The new
// entry is appended to the database list unsorted.
void TfrmProperties::btnNewContactClick() {
    if (!deps_.contactEditor || !deps_.contacts || !deps_.statistics) return;
    const int id = deps_.contactEditor(0);
    if (id < 0) return;
    std::optional<ContactRow> row;
    if (!deps_.contacts->load(id, *deps_.statistics, row) || !row) return;
    rememberRow(*row);
    thumbnails_.forget(id);
    addEntry(ovDatabase_, id);
    lCountLeft_->setText(formatted(ovDatabase_->count() == 1 ? 143 : 23, ovDatabase_->count()));
}

// Edits the selected entry of the list last pressed. Afterwards every listed entry is reloaded and
// its thumbnail dropped. The viewports are repainted because the item texts, being ids, do not
// change and would not trigger a repaint.
void TfrmProperties::btnEditContactClick() {
    if (!focusList_ || !deps_.contactEditor || !deps_.contacts || !deps_.statistics) return;
    const int id = focusList_->selectedId();
    if (id <= 0) return;
    deps_.contactEditor(id);
    for (PropertiesPlayerList* list : {ovDatabase_, ovActive_}) {
        for (int i = 0; i < list->count(); ++i) {
            const int entryId = PropertiesPlayerList::entryId(list->item(i));
            std::optional<ContactRow> row;
            if (deps_.contacts->load(entryId, *deps_.statistics, row) && row) {
                rememberRow(*row);
                thumbnails_.forget(entryId);
            }
        }
        list->viewport()->update();
    }
}

void TfrmProperties::btnDeleteContactClick() {
    if (!focusList_ || !deps_.host || !deps_.contacts || !deps_.statistics) return;
    const int id = focusList_->selectedId();
    const TExtInfo* info = entry(id);
    if (id <= 0 || !info) return;
    const std::string& lanName = info->name;
    const int answer = deps_.host->Question(deps_.lan ? deps_.lan->text(33) : std::string(),
                                            toCp1252(formatted(34, lanName)), toCp1252(text(35)), 17, 0);
    // Any answer but 6 leaves the contact in place, and a failed store delete leaves the lists
    // unchanged.
    if (answer != 6) return;
    if (!deps_.contacts->deletePlayer(id, *deps_.statistics)) return;
    for (PropertiesPlayerList* list : {ovDatabase_, ovActive_}) {
        // Scans backwards so that removing an item does not shift rows still to be checked.
        for (int i = list->count() - 1; i >= 0; --i) {
            if (PropertiesPlayerList::entryId(list->item(i)) == id) delete list->takeItem(i);
        }
    }
    entries_.erase(id);
    thumbnails_.forget(id);
    UpdateCounters();
    UpdatePrizes();
}

void TfrmProperties::btnImportClick() {
    if (!deps_.host) return;
    std::string path = filesFolder() + "/";
    if (deps_.host->SelectFile(deps_.lan ? deps_.lan->text(36) : std::string(), path, ".xml|", 1) != 1) return;
    ImportContacts(path);
}

// The wait cursor is restored on every exit path. A file with no readable document returns
// silently. A wrong root element shows its own message and then, with imported still 0, the
// general report as well. The contact list is refilled even when nothing was imported.
void TfrmProperties::ImportContacts(const std::string& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<ContactRecord> people;
    const ImportReadResult read = ReadImportFile(path, people);
    if (read == ImportReadResult::NoDocument) {
        QApplication::restoreOverrideCursor();
        return;
    }
    int imported = 0, skipped = 0;
    if (read == ImportReadResult::WrongRoot) {
        message(38, text(39), QString());
    } else if (deps_.contacts && deps_.statistics && !people.empty()) {
        deps_.contacts->importContacts(people, *deps_.statistics, &imported, &skipped);
    }
    FillContactList();
    // The report counts what happened: persons already there are named only when there were some.
    const QString skippedText = skipped > 0 ? formatted(145, skipped) : QString();
    if (imported == 0) message(40, text(39), skippedText);
    else message(40, formatted(41, imported), skippedText);
    QApplication::restoreOverrideCursor();
}

// The text is taken only when the prompt returns 1. Setting it fires textChanged, which refilters
// the contacts or recomputes the prizes.
void TfrmProperties::promptField(QLineEdit* field, const QString& title) {
    if (!deps_.host) return;
    std::string value = toCp1252(field->text());
    if (deps_.host->TextPrompt(toCp1252(title), value, false) != 1) return;
    // Money is never negative: a typed fee or share below 0 is refused and the field keeps
    // its value.
    const bool money = field == edNenngeld_ || std::find(edPlatz_.begin(), edPlatz_.end(), field) != edPlatz_.end();
    if (money && IsNegativeAmount(value)) {
        message(28, text(147), QString());
        return;
    }
    field->setText(fromCp1252(value));
}

void TfrmProperties::promptShare(QLineEdit* field, const QString& title) {
    // A share is a whole percentage: the keypad, which has no minus key.
    int value = ParseShare(toCp1252(field->text()));
    // A stored share that does not parse or is negative starts the keypad at 0. The entered value
    // is written back as a plain integer only on kModalOK.
    if (value < 0) value = 0;
    if (NumberEntry(this, title, title, 100, 0, value, deps_.languageIndex, deps_.runner) == kModalOK)
        field->setText(QString::number(value));
}

// True if the fee or any share is negative; Start refuses to close while this holds.
bool TfrmProperties::HasNegativeMoney() const {
    if (IsNegativeAmount(toCp1252(edNenngeld_->text()))) return true;
    for (const QLineEdit* share : edPlatz_)
        if (IsNegativeAmount(toCp1252(share->text()))) return true;
    return false;
}

// A release over one of the read-only fields opens its prompt: the keypad for shares and the text
// prompt for the other fields, titled by the label text or tooltip. The event is still passed on
// to QDialog::eventFilter afterwards.
bool TfrmProperties::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == edName_) promptField(edName_, lName_->text());
        else if (watched == edSearch_) promptField(edSearch_, lSearch_->text());
        else if (watched == edNenngeld_) promptField(edNenngeld_, lNenngeldCaption_->toolTip());
        for (std::size_t i = 0; i < edPlatz_.size(); ++i) {
            if (watched == edPlatz_[i]) promptShare(edPlatz_[i], lPlatzCaption_[i]->toolTip());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmProperties::done(int result) { QDialog::done(result); }

}  // namespace rz
