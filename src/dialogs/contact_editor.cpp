/*
 * Edits one contact record, new or stored, in a modal frameless form, and shows its statistics
 * read-only. The text fields are read-only and change only through the host's text prompt, which
 * an event filter opens on a touch. The same filter paints the photo and the rating marks, and
 * guesses the sex when the first name loses focus. LoadContact fills every control from the
 * contact and statistics stores and shows the browse buttons. SaveContact gathers the controls
 * into a record and writes it, treating a negative number as a new contact; OK and the browse
 * buttons both save first and go on only when saving succeeds.
 */
#include "dialogs/contact_editor.h"

#include "views/screen_texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "base/tdatetime.h"
#include "db/databases.h"
#include "db/game_end.h"
#include "db/statistics_store.h"
#include "dialogs/camera_dialog.h"
#include "dialogs/small_touch_list.h"
#include "dialogs/small_translation.h"
#include "dialogs/date_dialog.h"
#include "dialogs/photo_dialog.h"
#include "host/dialog_caption.h"
#include "host/dialog_host.h"
#include "host/qt_text.h"
#include "host/theme.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"
#include "views/player_pictures.h"

namespace rz {

namespace {

// The photo frame's side in pixels; the widget around it adds 8 pixels on each side.
constexpr int kPhotoSide = 42;
// Five marks show six rating classes: class 0 lights none and class 5 lights all five.
constexpr int kRatingMarks = 5;

// The width table, the fields_ array and the value lists in LoadContact and fieldsToRecord all
// follow this order, so changing it means changing each of them.
enum Field { Vorname, Nachname, Nick, Telefon, Mobil, Mail, Web, Adresse, PLZ, Ort };

// An amount of the statistics in the language's money format, as the main screen shows it.
QString money(double amount, const TzvLan& lan) {
    // The screen texts are loaded on every call to get the language's money format.
    ScreenTexts texts;
    LoadScreenTexts(lan, texts);
    char text[64];
    // The formatted amount is converted from Windows-1252 for the label.
    return fromCp1252(std::string(FormatMoney(text, Currency::fromDouble(amount), texts)));
}

}  // namespace

TfrmUser::TfrmUser(TfrmUserServices services, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), s_(std::move(services)), contacts_(s_.databases) {
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("Kontakt"));

    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // Each field holds at most what its column keeps, so a longer text typed on the keyboard is
    // cut where the operator sees it rather than later in the database.
    const auto makeField = [this](Field f, const char* name, QWidget* owner) {
        static constexpr int kWidths[] = {ContactTextWidths::name,    ContactTextWidths::name,
                                          ContactTextWidths::name,    ContactTextWidths::contact,
                                          ContactTextWidths::contact, ContactTextWidths::contact,
                                          ContactTextWidths::contact, ContactTextWidths::address,
                                          ContactTextWidths::postCode, ContactTextWidths::town};
        static_assert(std::size(kWidths) == Ort + 1, "a width for every field");
        auto* edit = new QLineEdit(owner);
        // QLineEdit cuts both typed and set text at this length, so a prompt answer longer than
        // its column is shortened on the spot.
        edit->setMaxLength(kWidths[f]);
        edit->setObjectName(QString::fromLatin1(name));
        // Read-only, so the only way to change a field is the prompt the event filter opens when a
        // touch is released.
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        edit->setMinimumWidth(100);
        fields_[f] = edit;
        return edit;
    };
    const auto makeLabel = [](const char* name, const QString& text, QWidget* owner) {
        auto* label = new QLabel(text, owner);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    // The groups are packed tightly so that the whole editor, its buttons included, fits on
    // the logical screen: two columns, the statistics two to a row.
    const auto makeGroup = [&](const char* name, const char* title) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        group->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
        grid->setHorizontalSpacing(metrics.spacing);
        // Half the spacing plus one between rows, e.g. 5 for a spacing of 8, keeps the groups
        // short enough to fit.
        grid->setVerticalSpacing(metrics.spacing / 2 + 1);
        return std::make_pair(group, grid);
    };

    // As wide as the screen allows, so the fields show as much of their text as they can.
    const QSize room = metrics.screen - QSize(2 * metrics.margin, 2 * metrics.margin);
    // With an 800-pixel-wide screen and margins of 10, the dialog is at most 780 and at least 760
    // pixels wide.
    setMaximumSize(room);
    setMinimumWidth(room.width() - 2 * metrics.margin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics.margin, metrics.margin / 2, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(new DialogCaption(*this));
    auto* columns = new QHBoxLayout();
    columns->setSpacing(metrics.margin);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    left->setSpacing(metrics.spacing);
    right->setSpacing(metrics.spacing);

    // Name
    auto [gbName, nameGrid] = makeGroup("gbName", "Name");
    nameGrid->addWidget(makeLabel("lVorname", QStringLiteral("Vorname:"), gbName), 0, 0);
    nameGrid->addWidget(makeField(Vorname, "edVorname", gbName), 0, 1);
    nameGrid->addWidget(makeLabel("lNachname", QStringLiteral("Nachname:"), gbName), 1, 0);
    nameGrid->addWidget(makeField(Nachname, "edNachname", gbName), 1, 1);
    nameGrid->addWidget(makeLabel("lNick", QStringLiteral("Spitzname:"), gbName), 2, 0);
    nameGrid->addWidget(makeField(Nick, "edNick", gbName), 2, 1);
    nameGrid->setColumnStretch(1, 1);
    left->addWidget(gbName);
    // These two are kept apart because saving, the first-name guess and the birth-date heading
    // read them directly.
    edVorname_ = fields_[Vorname];
    edNachname_ = fields_[Nachname];

    // Daten
    auto [gbDaten, dataGrid] = makeGroup("gbDaten", "Daten");
    dataGrid->addWidget(makeLabel("lGeburtsdatum", QStringLiteral("Geburtsdatum:"), gbDaten), 0, 0);
    btnGeburtsdatum_ = new QPushButton(gbDaten);
    btnGeburtsdatum_->setObjectName(QStringLiteral("btnGeburtsdatum"));
    dataGrid->addWidget(btnGeburtsdatum_, 0, 1);
    dataGrid->addWidget(makeLabel("lGeschlecht", QStringLiteral("Geschlecht:"), gbDaten), 1, 0);
    cbGeschlecht_ = new TouchPickList(gbDaten);
    cbGeschlecht_->setObjectName(QStringLiteral("cbGeschlecht"));
    // Male and female in the operator's language; the stored sex is the index.
    cbGeschlecht_->setItems({fromCp1252(s_.lan.text(61)), fromCp1252(s_.lan.text(62))});
    dataGrid->addWidget(cbGeschlecht_, 1, 1);
    ppUserImage_ = new QWidget(gbDaten);
    ppUserImage_->setObjectName(QStringLiteral("ppUserImage"));
    ppUserImage_->setFixedSize(kPhotoSide + 16, kPhotoSide + 16);
    ppUserImage_->setCursor(Qt::PointingHandCursor);
    ppUserImage_->installEventFilter(this);
    // The photo spans both data rows in a third column.
    dataGrid->addWidget(ppUserImage_, 0, 2, 2, 1, Qt::AlignCenter);
    dataGrid->setColumnStretch(1, 1);
    left->addWidget(gbDaten);

    // Spielereigenschaften
    auto [gbSpieler, playerGrid] = makeGroup("gbSpieler", "Spielereigenschaften");
    playerGrid->addWidget(makeLabel("lWertung", QStringLiteral("Wertung:"), gbSpieler), 0, 0);
    cbWertung_ = new TouchPickList(gbSpieler);
    cbWertung_->setObjectName(QStringLiteral("cbWertung"));
    // The six rating classes, weakest first (texts 170 to 175); the stored rating is the index.
    QStringList ratings;
    for (int n = 170; n <= 175; ++n) ratings << fromCp1252(s_.lan.text(n));
    cbWertung_->setItems(ratings);
    // The list spans two columns, and the marks sit in the fourth.
    playerGrid->addWidget(cbWertung_, 0, 1, 1, 2);
    ppWertung_ = new QWidget(gbSpieler);
    ppWertung_->setObjectName(QStringLiteral("ppWertung"));
    ppWertung_->setFixedSize(kRatingMarks * 26 + 4, 28);
    ppWertung_->installEventFilter(this);
    playerGrid->addWidget(ppWertung_, 0, 3, Qt::AlignCenter);
    cbAutoCalc_ = new QCheckBox(QStringLiteral("Automatisch berechnen"), gbSpieler);
    cbAutoCalc_->setObjectName(QStringLiteral("cbAutoCalc"));
    playerGrid->addWidget(cbAutoCalc_, 1, 0, 1, 4);
    struct StatisticsLabel {
        const char* name;
        const char* valueName;
        const char* text;
    };
    static constexpr StatisticsLabel kStatistics[] = {
        {"lScore", "lScoreValue", "Score:"},          {"lWins", "lWinsValue", "Gewonnen:"},
        {"lLoose", "lLooseValue", "Verloren:"},       {"lGames", "lGamesValue", "Teilgenommen:"},
        {"lMoneyIn", "lMoneyInValue", "Eingezahlt:"}, {"lMoneyOut", "lMoneyOutValue", "Ausbezahlt:"}};
    QFont fixedBold = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedBold.setBold(true);
    fixedBold.setPixelSize(metrics.text - 2);
    // The statistics go two to a row from row 2. Entry i sits at row 2 + i/2, its label in column
    // 2*(i%2) and its value one column to the right. So i = 3 ("Teilgenommen") lands in row 3,
    // columns 2 and 3.
    for (std::size_t i = 0; i < statistics_.size(); ++i) {
        const auto row = static_cast<int>(2 + i / 2);
        const auto column = static_cast<int>(2 * (i % 2));
        playerGrid->addWidget(makeLabel(kStatistics[i].name, QString::fromUtf8(kStatistics[i].text), gbSpieler), row,
                              column);
        statistics_[i] = makeLabel(kStatistics[i].valueName, QStringLiteral("0"), gbSpieler);
        statistics_[i]->setFont(fixedBold);
        statistics_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        playerGrid->addWidget(statistics_[i], row, column + 1);
    }
    playerGrid->setColumnStretch(1, 1);
    playerGrid->setColumnStretch(3, 1);
    // The second pair of statistics keeps a clear gap to the first pair's value.
    for (std::size_t i = 1; i < statistics_.size(); i += 2)
        playerGrid->itemAtPosition(static_cast<int>(2 + i / 2), 2)->widget()->setContentsMargins(metrics.spacing, 0, 0, 0);
    left->addWidget(gbSpieler);
    left->addStretch();

    // Kontakt/Adresse
    auto [gbKontakt, contactGrid] = makeGroup("gbKontakt", "Kontakt/Adresse");
    contactGrid->addWidget(makeLabel("lTelefon", QStringLiteral("Telefon:"), gbKontakt), 0, 0);
    contactGrid->addWidget(makeField(Telefon, "edTelefon", gbKontakt), 0, 1, 1, 2);
    contactGrid->addWidget(makeLabel("lMobil", QStringLiteral("Mobil:"), gbKontakt), 1, 0);
    contactGrid->addWidget(makeField(Mobil, "edMobil", gbKontakt), 1, 1, 1, 2);
    contactGrid->addWidget(makeLabel("lMail", QStringLiteral("eMail:"), gbKontakt), 2, 0);
    contactGrid->addWidget(makeField(Mail, "edMail", gbKontakt), 2, 1, 1, 2);
    contactGrid->addWidget(makeLabel("lWeb", QStringLiteral("Internet:"), gbKontakt), 3, 0);
    contactGrid->addWidget(makeField(Web, "edWeb", gbKontakt), 3, 1, 1, 2);
    contactGrid->addWidget(makeLabel("lAdresse", QStringLiteral("Adresse:"), gbKontakt), 4, 0);
    contactGrid->addWidget(makeField(Adresse, "edAdresse", gbKontakt), 4, 1, 1, 2);
    contactGrid->addWidget(makeLabel("lPLZOrt", QStringLiteral("PLZ / Ort:"), gbKontakt), 5, 0);
    QLineEdit* plz = makeField(PLZ, "edPLZ", gbKontakt);
    plz->setMinimumWidth(70);
    plz->setMaximumWidth(90);
    contactGrid->addWidget(plz, 5, 1);
    contactGrid->addWidget(makeField(Ort, "edOrt", gbKontakt), 5, 2);
    contactGrid->addWidget(makeLabel("lLand", QStringLiteral("Land:"), gbKontakt), 6, 0);
    cbLand_ = new TouchPickList(gbKontakt);
    cbLand_->setObjectName(QStringLiteral("cbLand"));
    contactGrid->addWidget(cbLand_, 6, 1, 1, 2);
    contactGrid->setColumnStretch(2, 1);
    right->addWidget(gbKontakt);
    right->addStretch();

    // The buttons sit below the address, where the left column's player group leaves room:
    // browsing first, then OK and cancel, always on the screen.
    auto* navigationRow = new QHBoxLayout();
    navigationRow->setSpacing(metrics.spacing);
    static constexpr const char* kNavigationNames[] = {"btnNavFirst", "btnNavPrior", "btnNavNext", "btnNavLast"};
    static constexpr const char* kNavigationTexts[] = {"|\u25C0", "\u25C0", "\u25B6", "\u25B6|"};
    static constexpr BrowseStep kSteps[] = {BrowseStep::First, BrowseStep::Prior, BrowseStep::Next, BrowseStep::Last};
    for (std::size_t i = 0; i < navigation_.size(); ++i) {
        navigation_[i] = new QPushButton(QString::fromUtf8(kNavigationTexts[i]), this);
        navigation_[i]->setObjectName(QString::fromLatin1(kNavigationNames[i]));
        navigationRow->addWidget(navigation_[i]);
        const BrowseStep step = kSteps[i];
        // The step is captured by value, so each button keeps its own.
        connect(navigation_[i], &QPushButton::clicked, this, [this, step] { navigate(step); });
    }
    right->addLayout(navigationRow);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(metrics.spacing);
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {ok, cancel}) {
        b->setMinimumWidth(3 * metrics.touch);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    connect(ok, &QPushButton::clicked, this, &TfrmUser::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });
    connect(btnGeburtsdatum_, &QPushButton::clicked, this, &TfrmUser::btnGeburtsdatumClick);
    connect(cbAutoCalc_, &QCheckBox::clicked, this, &TfrmUser::cbAutoCalcClick);
    // Picking a rating only repaints the marks; painting and saving read the value from the list
    // itself.
    connect(cbWertung_, &TouchPickList::picked, ppWertung_, qOverload<>(&QWidget::update));
    connect(cbLand_, &TouchPickList::picked, this, &TfrmUser::countryPicked);
    // All three pick lists open their choices through the services' modal runner.
    for (TouchPickList* list : {cbGeschlecht_, cbLand_, cbWertung_}) list->setModalRunner(s_.runner);

    // Translation comes first; the tooltip and the two money labels then take their texts from the
    // language directly.
    TranslateQtDialog(s_.lan, *this);
    cbAutoCalc_->setToolTip(fromCp1252(s_.lan.text(95)));
    // The money labels start at zero in the money format; the other statistics start at "0".
    statistics_[4]->setText(money(0, s_.lan));
    statistics_[5]->setText(money(0, s_.lan));

    // A new contact's birth date starts at today by the services' clock.
    birthDate_ = s_.clock.now();
    showBirthDate();
    cbGeschlecht_->setCurrentIndex(0);
    cbWertung_->setCurrentIndex(0);
    cbAutoCalc_->setChecked(s_.gameData.AutoCalcReview);
    // While ratings are calculated automatically, the list cannot be picked.
    cbWertung_->setEnabled(!s_.gameData.AutoCalcReview);
    buildCountryList();
    cbLand_->setCurrentIndex(0);
    // lastCountry_ holds the last real country chosen, for countryPicked to return to.
    lastCountry_ = cbLand_->currentText();
    setNavigationVisible(false);  // until a stored contact is loaded
}

TfrmUser::~TfrmUser() = default;

void TfrmUser::setNavigationVisible(bool visible) {
    for (QPushButton* button : navigation_) button->setVisible(visible);
}

void TfrmUser::buildCountryList() {
    std::vector<QString> sorted;
    const auto add = [&sorted](const QString& country) {
        if (country.isEmpty()) return;
        // Empty texts and duplicates are dropped, so a stored country equal to a language default
        // appears only once.
        const bool known = std::any_of(sorted.begin(), sorted.end(), [&](const QString& c) { return c == country; });
        if (!known) sorted.push_back(country);
    };
    for (int n : {90, 91, 92}) add(fromCp1252(s_.lan.text(n)));
    std::vector<std::string> stored;
    if (contacts_.countries(stored)) {
        for (const std::string& country : stored) add(fromCp1252(country));
    }
    // Sorted by the locale's rules rather than by code point.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QStringList items(sorted.begin(), sorted.end());
    // Added after sorting, so the entry for typing a new country is always the last item.
    items << fromCp1252(s_.lan.text(93));
    cbLand_->setItems(items);
}

void TfrmUser::countryPicked(int index) {
    // Any pick other than the last item is a country, and it is remembered.
    if (index != cbLand_->count() - 1) {
        lastCountry_ = cbLand_->currentText();
        return;
    }
    // The prompt starts with language text 91 as its suggestion.
    std::string country = s_.lan.text(91);
    if (s_.host.TextPrompt(s_.lan.text(94), country, false) == 1 && !country.empty()) {
        // The new country is cut to the width the country column keeps and goes to the top of the
        // list without re-sorting.
        country.resize(std::min(country.size(), static_cast<std::size_t>(ContactTextWidths::country)));
        cbLand_->insertItem(0, fromCp1252(country));
        cbLand_->setCurrentIndex(0);
    } else {
        // The "new country" entry is no country: without a new one the old choice stays.
        cbLand_->setCurrentText(lastCountry_);
    }
    lastCountry_ = cbLand_->currentText();
}

void TfrmUser::showBirthDate() {
    // Language index 0 uses German month names; any other index uses English ones.
    const MonthNames& months = s_.languageIndex == 0 ? germanShortMonthNames() : englishShortMonthNames();
    btnGeburtsdatum_->setText(fromCp1252(formatDayMonthYear(birthDate_, months)));
}

bool TfrmUser::LoadContact(int number) {
    // current_ is set first, so later saves and browsing refer to this number.
    current_ = number;
    StatisticsStore statistics(s_.databases);
    std::optional<ContactRow> row;
    // A failing store or a missing contact returns false and leaves the controls as they were.
    if (!contacts_.load(number, statistics, row) || !row) return false;
    const ContactRecord& c = row->contact;
    const std::string* values[] = {&c.strVorname, &c.strNachname, &c.strNick, &c.strTelefon, &c.strMobil,
                                   &c.strMail,    &c.strWeb,      &c.strAdresse, &c.strPLZ,  &c.strOrt};
    // values follows the Field order, so each field gets its own column.
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(fromCp1252(*values[i]));
    birthDate_ = c.dateGeburt;
    showBirthDate();
    cbLand_->setCurrentText(fromCp1252(c.strLand));
    lastCountry_ = cbLand_->currentText();
    // Sex is stored as "m" or "w"; anything else shows no choice (index -1), which saving writes
    // back as "?".
    cbGeschlecht_->setCurrentIndex(c.strGeschlecht == "m" ? 0 : c.strGeschlecht == "w" ? 1 : -1);
    const ContactStatistics& st = row->statistics;
    // A stored rating beyond the list (written by another program) is kept as it is unless
    // the operator picks another.
    storedRating_ = st.dwWertung;
    // For example, a stored rating of 9 shows no class and is kept as 9 when saved, while a stored
    // -2 shows none and is saved as 0.
    cbWertung_->setCurrentIndex(st.dwWertung >= 0 && st.dwWertung <= 5 ? st.dwWertung : -1);
    // Wins and losses are kept for the automatic rating in cbAutoCalcClick.
    wins_ = st.dwWins;
    losses_ = st.dwLoose;
    statistics_[0]->setText(QString::number(st.dwScore));
    statistics_[1]->setText(QString::number(st.dwWins));
    statistics_[2]->setText(QString::number(st.dwLoose));
    statistics_[3]->setText(QString::number(st.dwGames));
    statistics_[4]->setText(money(st.cEingezahlt, s_.lan));
    statistics_[5]->setText(money(st.cGewinn, s_.lan));

    // The pictures are read fresh, and photoChanged_ is cleared so that a save without a new photo
    // passes no pictures.
    ReadThumbnail(contacts_, number, thumbnail_);
    ReadLargePicture(contacts_, number, large_);
    photoChanged_ = false;
    ppUserImage_->update();
    ppWertung_->update();

    // Browsing belongs to stored contacts; a new one has no place among them yet.
    setNavigationVisible(true);
    int neighbour = 0;
    // A successful browse that finds no neighbour (0) disables the two buttons towards that end; a
    // failing browse leaves them enabled.
    const bool atBeginning = contacts_.browse(BrowseStep::Prior, number, neighbour) && neighbour == 0;
    navigation_[0]->setEnabled(!atBeginning);
    navigation_[1]->setEnabled(!atBeginning);
    const bool atEnd = contacts_.browse(BrowseStep::Next, number, neighbour) && neighbour == 0;
    navigation_[2]->setEnabled(!atEnd);
    navigation_[3]->setEnabled(!atEnd);
    return true;
}

ContactRecord TfrmUser::fieldsToRecord() const {
    ContactRecord c;
    std::string* values[] = {&c.strVorname, &c.strNachname, &c.strNick, &c.strTelefon, &c.strMobil,
                             &c.strMail,    &c.strWeb,      &c.strAdresse, &c.strPLZ,  &c.strOrt};
    for (std::size_t i = 0; i < fields_.size(); ++i) *values[i] = toCp1252(fields_[i]->text());
    c.dateGeburt = birthDate_;
    const int sex = cbGeschlecht_->currentIndex();
    c.strGeschlecht = sex == 0 ? "m" : sex == 1 ? "w" : "?";
    c.strLand = toCp1252(cbLand_->currentText());
    return c;
}

int TfrmUser::SaveContact(int number) {
    // A contact needs a first or a last name. With both empty, a message says so and -1 keeps the
    // dialog open.
    if (edVorname_->text().isEmpty() && edNachname_->text().isEmpty()) {
        s_.host.Message(toCp1252(windowTitle()), s_.lan.text(89), "");
        return -1;
    }
    int rating = cbWertung_->currentIndex();
    // When no class is picked, an existing contact keeps a stored rating above 5, and every other
    // case saves 0.
    if (rating < 0) rating = number >= 0 && storedRating_ > 5 ? storedRating_ : 0;

    StatisticsStore statistics(s_.databases);
    // A database that cannot be written keeps the dialog open with everything typed, and says why.
    const auto failed = [this] {
        s_.host.Message(toCp1252(windowTitle()), s_.lan.formatted(142, {s_.databases.lastError()}), "");
        return -1;
    };
    ContactRecord record = fieldsToRecord();
    // An existing contact is loaded first; if it is gone or the store fails, nothing is written.
    if (number >= 0) {
        std::optional<ContactRow> existing;
        if (!contacts_.load(number, statistics, existing) || !existing) return failed();
        record.idIndex = number;
    } else {
        int duplicate = 0;
        // A new contact is refused when another contact has the same last and first name.
        if (!contacts_.findDuplicate(record.strNachname, record.strVorname, duplicate)) return failed();
        if (duplicate > 0) {
            s_.host.Message(s_.lan.text(45), s_.lan.text(46), s_.lan.text(47));
            return -1;
        }
        // A new record starts with idIndex 0; the number returned is record.idIndex as it stands
        // after save.
        record.idIndex = 0;
    }

    ContactPictures pictures;
    // Pictures are passed on only when the photo was changed in this editor.
    if (photoChanged_) {
        pictures.thumbnail = BitmapStream(thumbnail_);
        pictures.large = BitmapStream(large_);
    }
    if (!contacts_.save(record, pictures, rating, statistics)) return failed();
    // This is cleared only after a successful save, so a failed save keeps the new photo pending.
    photoChanged_ = false;
    if (number < 0) {
        newUserIndex_ = record.idIndex;
        // From now on this editor edits the contact it has just created, so saving again
        // updates it instead of creating a duplicate.
        current_ = record.idIndex;
    }
    return record.idIndex;
}

void TfrmUser::btnOKClick() {
    if (SaveContact(current_) < 0) return;
    // The automatic-rating choice reaches the game data only when OK saves; cancelling leaves it
    // as it was.
    s_.gameData.AutoCalcReview = cbAutoCalc_->isChecked();
    done(kModalOK);
}

void TfrmUser::navigate(BrowseStep step) {
    // Browsing saves the shown contact first, and a failed save stays on it.
    if (SaveContact(current_) < 0) return;
    int next = 0;
    // A next of 0 means there is no contact in that direction, and nothing is loaded.
    if (contacts_.browse(step, current_, next) && next > 0) LoadContact(next);
}

void TfrmUser::edVornameExit() {
    const QString first = edVorname_->text();
    // The guess is made only from a first name when no last name has been entered yet.
    if (!edNachname_->text().isEmpty() || first.isEmpty()) return;
    const QChar last = first.back();
    // A first name ending in lower-case a or e, e.g. "Anna", selects female; any other ending
    // leaves the sex untouched.
    if (last == QLatin1Char('a') || last == QLatin1Char('e')) cbGeschlecht_->setCurrentIndex(1);
}

void TfrmUser::btnGeburtsdatumClick() {
    // The heading names the contact last name first, e.g. "Muster Erika".
    const std::string name = toCp1252(edNachname_->text()) + " " + toCp1252(edVorname_->text());
    const QString caption = fromCp1252(s_.lan.text(65));
    const QString heading = fromCp1252(s_.lan.formatted(66, {name}));
    // The button text is refreshed from birthDate_ after the date dialog.
    DateEntry(this, caption, heading, birthDate_, s_.languageIndex, s_.runner);
    showBirthDate();
}

void TfrmUser::ppUserImageClick() {
    // The capture platform lives as long as the photo dialog that may open the camera.
    std::unique_ptr<VideoCapture> capture;
    TfrmUserImage dialog(s_.lan, s_.host, s_.picturesFolder, s_.gameData.vidUse, this);
    // A camera is offered only when video use is switched on in the game data.
    if (s_.gameData.vidUse) {
        capture = CreateVideoCapture();
        ConnectCamera(dialog, *capture, s_.lan, s_.host, fromCp1252(s_.gameData.vidDevice),
                      fromCp1252(s_.gameData.vidFormat), s_.runner);
    }
    dialog.setPicture(large_, TfrmUserImage::kCropLeft, TfrmUserImage::kCropLeft, 1.0f);
    // A cancelled dialog or an empty picture keeps the old photo.
    if (s_.runner(dialog) != kModalOK || dialog.result().isNull()) return;
    large_ = dialog.result();
    // The thumbnail is squeezed to a square, ignoring the aspect ratio.
    thumbnail_ = large_.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    photoChanged_ = true;
    ppUserImage_->update();
}

void TfrmUser::cbAutoCalcClick(bool ticked) {
    cbAutoCalc_->setChecked(ticked);
    cbWertung_->setEnabled(!ticked);
    if (ticked) {
        // Ticking computes the class from the loaded wins and losses, with negative counts taken
        // as 0. Unticking keeps the class shown and makes the list pickable again.
        cbWertung_->setCurrentIndex(RatingClass(static_cast<std::uint32_t>(std::max(wins_, 0)),
                                                static_cast<std::uint32_t>(std::max(losses_, 0))));
    }
    ppWertung_->update();
}

void TfrmUser::editField(QLineEdit* field) {
    std::string text = toCp1252(field->text());
    // Only a prompt answer of 1 replaces the text, and the field's maximum length then cuts it to
    // the column width.
    if (s_.host.TextPrompt(s_.lan.text(48), text, false) == 1) field->setText(fromCp1252(text));
}

void TfrmUser::paintPhoto() {
    QPainter painter(ppUserImage_);
    // The photo is centred: in the 58-pixel widget its frame starts at (8, 8).
    const int x = (ppUserImage_->width() - kPhotoSide) / 2;
    const int y = (ppUserImage_->height() - kPhotoSide) / 2;
    if (!s_.defaultPicture.isNull()) {
        painter.drawImage(QRect(x, y, kPhotoSide, kPhotoSide), s_.defaultPicture);
    } else {
        // Without a default picture, a plain dark square marks the frame.
        painter.fillRect(x, y, kPhotoSide, kPhotoSide, QColor(0x50, 0x58, 0x64));
    }
    // The thumbnail is drawn 1 pixel in from the frame's corner.
    if (!thumbnail_.isNull()) painter.drawImage(QRect(x + 1, y + 1, kThumbnailSide, kThumbnailSide), thumbnail_);
}

void TfrmUser::paintRating() {
    QPainter painter(ppWertung_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(ppWertung_->rect(), QColor(0x1d, 0x21, 0x27));
    const int index = cbWertung_->currentIndex();
    for (int i = 0; i < kRatingMarks; ++i) {
        // Mark i lights when i is below the class: class 3 lights marks 0 to 2, and no selection
        // (-1) lights none.
        const bool lit = i < index;
        painter.setPen(QPen(lit ? QColor(0xff, 0xd7, 0x70) : QColor(0x4c, 0x56, 0x63), 2));
        painter.setBrush(lit ? QColor(0xf5, 0xb8, 0x2e) : QColor(0x34, 0x3b, 0x45));
        // The marks are 26 pixels apart and 22 wide, so the last ends at x = 128 in the 134-pixel
        // widget.
        painter.drawEllipse(QRect(2 + i * 26, 3, 22, 22));
    }
}

bool TfrmUser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ppUserImage_) {
        // Paint events are handled here and consumed, so these plain widgets draw nothing of their
        // own.
        if (type == QEvent::Paint) {
            paintPhoto();
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The photo dialog opens on release rather than on press.
            ppUserImageClick();
            return true;
        }
    } else if (watched == ppWertung_) {
        if (type == QEvent::Paint) {
            paintRating();
            return true;
        }
    } else if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (type == QEvent::MouseButtonRelease) {
            editField(field);
            return true;
        }
        // Focus loss is not consumed: the first-name guess runs and the event goes on to the base
        // class.
        if (type == QEvent::FocusOut && field == edVorname_) edVornameExit();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace rz
