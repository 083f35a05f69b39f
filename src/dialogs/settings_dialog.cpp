/*
 * Builds the frameless settings dialog as a tab widget of pages for machines, best-of lists,
 * display settings, video and information; the live-view and video settings objects add pages of
 * their own. The constructor builds every page first, then translates captions, and only then
 * loads values from the game data, since both later steps reach into controls on every page.
 * Machine edits go to the dialog's own machines_ list and removed_ ids, kept row for row with
 * lbDevices_; all other values wait in the controls. Read-only fields open host prompts through
 * eventFilter on mouse release. OK checks the password pairs, writes the controls to the game data
 * and the machine changes to the database, and restores the game data if that write fails.
 */
#include "dialogs/settings_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "db/databases.h"
#include "db/device_store.h"
#include "dialogs/colour_dialog.h"
#include "dialogs/hot_key_edit.h"
#include "dialogs/live_view_settings.h"
#include "dialogs/small_touch_list.h"
#include "dialogs/small_translation.h"
#include "dialogs/video_settings_page.h"
#include "host/dialog_caption.h"
#include "host/dialog_host.h"
#include "host/message_box.h"
#include "host/qt_text.h"
#include "host/theme.h"
#include "lang/element_code.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"

namespace rz {

namespace {

// Bounds of the background image preview; LoadPreview fits images inside them.
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 150;
constexpr int kIconQuestion = static_cast<int>(MessageIcon::Question);
// Best-of list sizes offered for choice; the game data stores the picked index, not the number.
const char* const kListSizes[] = {"10", "15", "21", "28", "36", "45", "55"};

// Swaps the lowest and third bytes and drops the top byte: 0x00112233 becomes 0x00332211.
std::uint32_t swapRedBlue(std::uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Reads the low byte as red, the next as green and the third as blue, which is the order the
// colour panels use.
QColor qColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QLabel* makeLabel(const char* name, const char* text, QWidget* owner, bool wrap = false) {
    auto* label = new QLabel(QString::fromUtf8(text), owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

QPushButton* makeButton(const char* name, const char* text, QWidget* owner) {
    auto* button = new QPushButton(QString::fromUtf8(text), owner);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox* makeCheck(const char* name, const char* text, QWidget* owner) {
    auto* box = new QCheckBox(QString::fromUtf8(text), owner);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox* makeGroup(const char* name, const char* title, QWidget* owner) {
    auto* group = new QGroupBox(QString::fromUtf8(title), owner);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

QGridLayout* gridOf(QWidget* owner) {
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    grid->setSpacing(metrics.spacing);
    return grid;
}

// The page becomes the last tab of pages; its object name is what the tab translation looks up.
QWidget* makePage(QTabWidget* pages, const char* name, const char* text) {
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, QString::fromUtf8(text));
    return page;
}

}  // namespace

TfrmSettings::TfrmSettings(TfrmSettingsServices services, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), s_(std::move(services)), machines_(s_.machines) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    const QSize room = metrics.screen;
    // The dialog is 799 by 601 pixels, or the screen size where that is smaller in either
    // direction.
    setFixedSize(std::min(799, room.width()), std::min(601, room.height()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics.margin, metrics.margin / 2, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(new DialogCaption(*this));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pages_, 1);
    // Created before the pages because buildSettingsPage and buildInfoPage ask it to add its own
    // page and info lines.
    liveView_ = new LiveViewSettings(s_.lan, s_.languageIndex, s_.runner, this);
    // Build order fixes the tab indexes: machines 0, best-of 1, settings 2. The show-passwords
    // handler below relies on settings being index 2.
    buildDevicesPage();
    buildBestOfPage();
    buildSettingsPage();
    buildVideoPage();
    buildInfoPage();

    auto* buttons = new QHBoxLayout();
    btnShowPasswords_ = makeButton("btnShowPasswords", "Passwörter anzeigen", this);
    buttons->addWidget(btnShowPasswords_);
    buttons->addStretch(1);
    auto* ok = makeButton("btnOK", "OK", this);
    ok->setDefault(true);
    auto* cancel = makeButton("btnCancel", "Abbrechen", this);
    for (QPushButton* b : {ok, cancel}) {
        b->setMinimumWidth(140);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnShowPasswords_, &QPushButton::clicked, this, &TfrmSettings::btnShowPasswordsClick);
    connect(ok, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);
    // Cancel ends with kModalAbort without touching the game data or the database.
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int page) { btnShowPasswords_->setEnabled(page == 2); });

    // Both steps need every page built: translate sets the tab texts and lVersion_, and
    // loadControls fills controls on all pages.
    translate();
    loadControls();
    pages_->setCurrentIndex(0);
    // setCurrentIndex(0) emits no currentChanged when page 0 is already current, so the button is
    // disabled explicitly.
    btnShowPasswords_->setEnabled(false);
    // findChildren is recursive and runs after all pages exist, so any pick lists created by the
    // video and live-view pages get the modal runner too.
    for (TouchPickList* list : findChildren<TouchPickList*>()) list->setModalRunner(s_.runner);
}

TfrmSettings::~TfrmSettings() = default;

QWidget* TfrmSettings::buildDevicesPage() {
    QWidget* page = makePage(pages_, "tsDevices", "Automaten");
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    row->setSpacing(metrics.margin);
    auto* left = new QVBoxLayout();
    lbDevices_ = new QListWidget(page);
    lbDevices_->setObjectName(QStringLiteral("lbDevices"));
    QFont bold = lbDevices_->font();
    bold.setBold(true);
    lbDevices_->setFont(bold);
    left->addWidget(lbDevices_, 1);
    auto* listButtons = new QHBoxLayout();
    auto* add = makeButton("btnAdd", "Hinzufügen", page);
    auto* del = makeButton("btnDelete", "Löschen", page);
    listButtons->addWidget(add);
    listButtons->addWidget(del);
    left->addLayout(listButtons);
    row->addLayout(left, 1);

    gbDevice_ = makeGroup("gbDevice", "", page);
    QGridLayout* grid = gridOf(gbDevice_);
    grid->addWidget(makeLabel("lName", "Bezeichnung:", gbDevice_), 0, 0);
    edName_ = new QLineEdit(gbDevice_);
    edName_->setObjectName(QStringLiteral("edName"));
    edName_->setMaxLength(DeviceStore::kNameLength);  // what the machine table keeps
    // The name is changed only through the host's text prompt, which eventFilter opens on a click.
    edName_->setReadOnly(true);
    edName_->installEventFilter(this);
    grid->addWidget(edName_, 0, 1);
    grid->addWidget(makeLabel("lBgColor", "Hintergrundfarbe:", gbDevice_), 1, 0);
    pnlbgColor_ = makeButton("pnlbgColor", "", gbDevice_);
    grid->addWidget(pnlbgColor_, 1, 1);
    grid->addWidget(makeLabel("lTextColor", "Textfarbe:", gbDevice_), 2, 0);
    pnlTextColor_ = makeButton("pnlTextColor", "", gbDevice_);
    grid->addWidget(pnlTextColor_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    row->addWidget(gbDevice_, 1);
    // Stays hidden until a row is selected, and is hidden again when a machine is deleted.
    gbDevice_->hide();

    // Rows are added in machines_ order, so row i shows machines_[i]; add and delete keep that
    // pairing.
    for (const DeviceRecord& m : machines_) lbDevices_->addItem(fromCp1252(m.strName));
    connect(lbDevices_, &QListWidget::currentRowChanged, this, &TfrmSettings::selectMachine);
    connect(add, &QPushButton::clicked, this, &TfrmSettings::btnAddClick);
    connect(del, &QPushButton::clicked, this, &TfrmSettings::btnDeleteClick);
    connect(pnlbgColor_, &QPushButton::clicked, this, [this] { pickMachineColour(true); });
    connect(pnlTextColor_, &QPushButton::clicked, this, [this] { pickMachineColour(false); });
    // Runs for prompt results and for any setText outside a QSignalBlocker; it renames the current
    // machine and its row.
    connect(edName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int rowIndex = lbDevices_->currentRow();
        if (rowIndex < 0 || rowIndex >= static_cast<int>(machines_.size())) return;
        machines_[static_cast<std::size_t>(rowIndex)].strName = toCp1252(text);
        refreshMachineRow(rowIndex);
        lbDevices_->scrollToItem(lbDevices_->item(rowIndex));
    });
    return page;
}

QWidget* TfrmSettings::buildBestOfPage() {
    QWidget* page = makePage(pages_, "tsBestOf", "Bestenliste");
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    column->setSpacing(metrics.spacing);
    auto* lists = new QHBoxLayout();
    lists->setSpacing(metrics.margin);
    QStringList sizes;
    for (const char* s : kListSizes) sizes << QString::fromLatin1(s);
    QStringList demotion;
    // The six demotion choices come from consecutive language texts; their position is the index
    // stored in the game data.
    for (int n = 73; n <= 78; ++n) demotion << fromCp1252(s_.lan.text(n));
    struct ListControls {
        const char* group;
        const char* title;
        const char* prefix;
    };
    const ListControls kLists[] = {{"gbTopMale", "Bestenliste der Männer", "tm"},
                                   {"gbTopFemale", "Bestenliste der Frauen", "tf"}};
    for (const ListControls& l : kLists) {
        const std::string p = l.prefix;
        QGroupBox* group = makeGroup(l.group, l.title, page);
        QGridLayout* grid = gridOf(group);
        // Object names are built from the prefix, for example "cbtmEnabled" for the men's list and
        // "cbtfEnabled" for the women's, so each control has its own name.
        QCheckBox* enabled = makeCheck(("cb" + p + "Enabled").c_str(), "Aktivieren", group);
        grid->addWidget(enabled, 0, 0);
        QPushButton* assign = makeButton(("btn" + p + "Assign").c_str(), "Zuweisen", group);
        grid->addWidget(assign, 0, 1);
        grid->addWidget(makeLabel(("l" + p + "UserCount").c_str(), "Anzahl der Teilnehmer:", group), 1, 0);
        auto* count = new TouchPickList(group);
        count->setObjectName(QString::fromStdString("cb" + p + "UserCount"));
        count->setItems(sizes);
        grid->addWidget(count, 1, 1);
        grid->addWidget(makeLabel(("l" + p + "DecAfter").c_str(),
                                  "Einen Teilnehmer automatisch nach hinten reihen wenn sein letztes Spiel länger als",
                                  group, true),
                        2, 0, 1, 2);
        auto* decAfter = new TouchPickList(group);
        decAfter->setObjectName(QString::fromStdString("cb" + p + "DecAfter"));
        decAfter->setItems(demotion);
        grid->addWidget(decAfter, 3, 0, 1, 2);
        grid->setColumnStretch(0, 1);
        grid->setRowStretch(4, 1);
        lists->addWidget(group, 1);
        // The prefix decides which member pointers receive the new controls, so the two passes
        // fill the men's and then the women's members.
        const bool male = p == "tm";
        (male ? cbtmEnabled_ : cbtfEnabled_) = enabled;
        (male ? cbtmUserCount_ : cbtfUserCount_) = count;
        (male ? cbtmDecAfter_ : cbtfDecAfter_) = decAfter;
        // male is captured by value, so each Assign button passes its own list's side.
        connect(assign, &QPushButton::clicked, this, [this, male] { assignClick(male); });
    }
    column->addLayout(lists, 1);

    QGroupBox* challenge = makeGroup("gbChallenge", "Herausforderungen", page);
    QGridLayout* grid = gridOf(challenge);
    cbtopSendSMS_ = makeCheck("cbtopSendSMS", "Eine SMS mit Benachrichtigung an den herausgeforderten senden", challenge);
    grid->addWidget(cbtopSendSMS_, 0, 0, 1, 2);
    cbTopDec_ = makeCheck("cbTopDec", "Den Spieler nach hinten reihen wenn die Herausforderung nicht angenommen wurde",
                          challenge);
    grid->addWidget(cbTopDec_, 1, 0, 1, 2);
    cbTopDecAfter_ = new TouchPickList(challenge);
    cbTopDecAfter_->setObjectName(QStringLiteral("cbTopDecAfter"));
    QStringList expiry;
    for (int n = 79; n <= 83; ++n) expiry << fromCp1252(s_.lan.text(n));
    cbTopDecAfter_->setItems(expiry);
    grid->addWidget(cbTopDecAfter_, 2, 1);
    grid->setColumnMinimumWidth(0, metrics.indicator + metrics.spacing);
    grid->setColumnStretch(1, 1);
    column->addWidget(challenge);
    // The picker follows the check box. loadControls sets both directly, because setChecked with
    // an unchanged state emits no toggled.
    connect(cbTopDec_, &QCheckBox::toggled, cbTopDecAfter_, &QWidget::setEnabled);
    return page;
}

QWidget* TfrmSettings::buildSettingsPage() {
    QWidget* page = makePage(pages_, "tsSettings", "Einstellungen");
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    // Background, menu and passwords do not fit on one page at touch size: three inner pages.
    auto* inner = new QTabWidget(page);
    inner->setObjectName(QStringLiteral("pcSettings"));
    column->addWidget(inner);

    QWidget* background = makePage(inner, "tsBackground", "Hintergrund");
    {
        auto* row = new QHBoxLayout(background);
        row->setSpacing(metrics.margin);
        QGroupBox* mode = makeGroup("gbBackground", "Hintergrund:", background);
        QGridLayout* grid = gridOf(mode);
        rbSingleColor_ = new QRadioButton(QStringLiteral("Einfärbig"), mode);
        rbSingleColor_->setObjectName(QStringLiteral("rbSingleColor"));
        rbGradient_ = new QRadioButton(QStringLiteral("Farbverlauf"), mode);
        rbGradient_->setObjectName(QStringLiteral("rbGradient"));
        rbImage_ = new QRadioButton(QStringLiteral("Bild"), mode);
        rbImage_->setObjectName(QStringLiteral("rbImage"));
        grid->addWidget(rbSingleColor_, 0, 0);
        grid->addWidget(rbGradient_, 1, 0);
        grid->addWidget(rbImage_, 2, 0);
        pnlColor1_ = makeButton("pnlColor1", "", mode);
        pnlColor2_ = makeButton("pnlColor2", "", mode);
        for (QPushButton* panel : {pnlColor1_, pnlColor2_}) panel->setMinimumWidth(120);
        grid->addWidget(pnlColor1_, 0, 1);
        grid->addWidget(pnlColor2_, 1, 1);
        grid->setRowStretch(3, 1);
        row->addWidget(mode);
        imgBack_ = new QLabel(background);
        imgBack_->setObjectName(QStringLiteral("imgBack"));
        imgBack_->setFixedSize(kPreviewWidth + 4, kPreviewHeight + 4);
        imgBack_->setAlignment(Qt::AlignCenter);
        imgBack_->setWordWrap(true);
        // Until an image loads, the preview shows a language text; setPixmap replaces it.
        imgBack_->setText(fromCp1252(s_.lan.text(18)));
        imgBack_->setFrameShape(QFrame::Box);
        imgBack_->setCursor(Qt::PointingHandCursor);
        // The label is made clickable through eventFilter, which opens the file chooser on
        // release.
        imgBack_->installEventFilter(this);
        row->addWidget(imgBack_, 0, Qt::AlignTop);
        row->addStretch(1);
        for (QRadioButton* r : {rbSingleColor_, rbGradient_, rbImage_})
            connect(r, &QRadioButton::clicked, this, &TfrmSettings::showBackgroundMode);
        connect(pnlColor1_, &QPushButton::clicked, this, [this] { pickBackgroundColour(1); });
        connect(pnlColor2_, &QPushButton::clicked, this, [this] { pickBackgroundColour(2); });
    }

    QWidget* menu = makePage(inner, "tsMenu", "Menü und Hot Keys");
    {
        auto* row = new QHBoxLayout(menu);
        row->setSpacing(metrics.margin);
        QGroupBox* tabs = makeGroup("gbButtons", "Menü-Tabs anzeigen", menu);
        auto* tabColumn = new QVBoxLayout(tabs);
        tabColumn->setSpacing(0);
        const char* const kTabNames[] = {"cbClose", "cbSettings", "cbNewGame", "cbHome", "cbBestOf"};
        const char* const kTabTexts[] = {"Programm Beenden", "Einstellungen", "Neues Turnier",
                                         "Baumansicht zurücksetzen", "Bestenliste"};
        // menuTabs_[i] stands for bit i of the game data's Buttons value, in the order of
        // kTabNames.
        for (std::size_t i = 0; i < menuTabs_.size(); ++i) {
            menuTabs_[i] = makeCheck(kTabNames[i], kTabTexts[i], tabs);
            tabColumn->addWidget(menuTabs_[i]);
        }
        tabColumn->addStretch(1);
        row->addWidget(tabs);
        QGroupBox* keys = makeGroup("gbHotKeys", "Hot Keys", menu);
        QGridLayout* grid = gridOf(keys);
        const char* const kKeyNames[] = {"hkNewGame", "hkHome", "hkSettings", "hkClose"};
        const char* const kLabelNames[] = {"lhkNewGame", "lhkHome", "lhkSettings", "lhkClose"};
        const char* const kKeyTexts[] = {"Neues Turnier", "Baumansicht zurücksetzen", "Einstellungen",
                                         "Programm beenden"};
        // hotKeys_ indexes 0 to 3 are new game, home, settings and close, matching loadControls
        // and storeControls.
        for (std::size_t i = 0; i < hotKeys_.size(); ++i) {
            const int r = static_cast<int>(i);
            grid->addWidget(makeLabel(kLabelNames[i], kKeyTexts[i], keys), r, 0);
            hotKeys_[i] = new HotKeyEdit(keys);
            hotKeys_[i]->setObjectName(QString::fromLatin1(kKeyNames[i]));
            hotKeys_[i]->setMinimumWidth(130);
            grid->addWidget(hotKeys_[i], r, 1);
        }
        grid->addWidget(makeLabel("lEscape", "(optional ESCAPE)", keys), 4, 1);
        grid->setRowStretch(5, 1);
        row->addWidget(keys, 1);
    }

    QWidget* secrets = makePage(inner, "tsPasswords", "Passwörter");
    {
        auto* grid = gridOf(secrets);
        const char* const kLabels[] = {"lPw1", "lPw2", "lPw3"};
        const char* const kTexts[] = {"Passwort für neues Turnier", "Passwort für Menü Einstellungen",
                                      "Passwort für Beenden"};
        // Each password has an entry field and a repeat field, at passwords_[2·pair] and
        // passwords_[2·pair + 1]; OK refuses to close while the two differ.
        for (int pair = 0; pair < 3; ++pair) {
            grid->addWidget(makeLabel(kLabels[pair], kTexts[pair], secrets), pair, 0);
            for (int field = 0; field < 2; ++field) {
                auto* edit = new QLineEdit(secrets);
                edit->setObjectName(QStringLiteral("edPw%1%2").arg(pair + 1).arg(field + 1));
                edit->setEchoMode(QLineEdit::Password);
                // Read-only with an event filter: a click opens a host prompt instead of typing in
                // place.
                edit->setReadOnly(true);
                edit->setMinimumWidth(150);
                edit->installEventFilter(this);
                grid->addWidget(edit, pair, 1 + field);
                passwords_[static_cast<std::size_t>(2 * pair + field)] = edit;
            }
            QPushButton* clear = makeButton(QStringLiteral("btnPwClear%1").arg(pair + 1).toLatin1().constData(),
                                            "Löschen", secrets);
            grid->addWidget(clear, pair, 3);
            // Both fields are cleared so the pair still matches.
            connect(clear, &QPushButton::clicked, this, [this, pair] {
                passwords_[static_cast<std::size_t>(2 * pair)]->clear();
                passwords_[static_cast<std::size_t>(2 * pair + 1)]->clear();
            });
        }
        grid->setRowStretch(3, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
    }
    // The live-view settings add their page to the inner tab widget after the three built here.
    liveView_->BuildPage(inner);
    return page;
}

QWidget* TfrmSettings::buildVideoPage() {
    // The video page builds its own controls; loadControls and storeControls delegate to its Load
    // and Store.
    videoPage_ = new VideoSettingsPage(s_.lan, s_.host, s_.videoCapture, s_.runner, this);
    return videoPage_->BuildPage(pages_);
}

QWidget* TfrmSettings::buildInfoPage() {
    QWidget* page = makePage(pages_, "tsInfo", "Information");
    auto* column = new QVBoxLayout(page);
    auto* name = new QLabel(QStringLiteral("Ruvu Vuveradava"), page);
    name->setObjectName(QStringLiteral("lProduct"));
    name->setStyleSheet(QStringLiteral("font-size: 40px; font-weight: bold;"));
    name->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(name);
    lVersion_ = new QLabel(QStringLiteral("Version 1.0.3"), page);
    lVersion_->setObjectName(QStringLiteral("lVersion"));
    lVersion_->setAlignment(Qt::AlignCenter);
    column->addWidget(lVersion_);
    liveView_->BuildInfo(page, column);
    column->addStretch(1);
    return page;
}

void TfrmSettings::translate() {
    TranslateQtDialog(s_.lan, *this);
    // The page names, which the general translation leaves alone.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const std::string code = elementCode(toCp1252(tabs->widget(i)->objectName()));
            // The key is "_" followed by the element code of the page's object name, in section
            // "frmSettings"; an empty result keeps the built-in text.
            const std::string text = s_.lan.dialogSections().readString("frmSettings", "_" + code, "");
            if (!text.empty()) tabs->setTabText(i, fromCp1252(text));
        }
    }
    lVersion_->setText(QString::fromStdString(VersionText(s_.version)));
}

void TfrmSettings::loadControls() {
    const TGameData& g = s_.gameData;
    // A mode other than 0, 1 or 2 checks no radio button. showBackgroundMode then shows only the
    // first colour panel, and storeControls would save 0.
    rbSingleColor_->setChecked(g.BackgroundMode == 0);
    rbGradient_->setChecked(g.BackgroundMode == 1);
    rbImage_->setChecked(g.BackgroundMode == 2);
    // The game data keeps these two colours with red and blue in the opposite bytes to the panels.
    // For example, stored 0x0000FF becomes panel value 0xFF0000, which qColor shows as blue.
    // Machine colours are passed to the panels unswapped.
    setPanelColour(pnlColor1_, swapRedBlue(static_cast<std::uint32_t>(g.bgColor1)));
    setPanelColour(pnlColor2_, swapRedBlue(static_cast<std::uint32_t>(g.bgColor2)));
    // An empty file name, or a file that fails to load, leaves the preview text in place.
    if (!g.ImageFile.empty()) LoadPreview(fromCp1252(g.ImageFile));
    const std::string* secrets[] = {&g.pwAddGame, &g.pwSettings, &g.pwClose};
    for (std::size_t pair = 0; pair < 3; ++pair) {
        // Both fields of a pair receive the stored password, so an untouched pair passes the match
        // check on OK.
        passwords_[2 * pair]->setText(fromCp1252(*secrets[pair]));
        passwords_[2 * pair + 1]->setText(fromCp1252(*secrets[pair]));
    }
    // For example, Buttons = 5 ticks the first and third boxes.
    for (std::size_t i = 0; i < menuTabs_.size(); ++i) menuTabs_[i]->setChecked((g.Buttons >> i) & 1u);
    hotKeys_[0]->setHotKey(g.hkNewGame);
    hotKeys_[1]->setHotKey(g.hkHome);
    hotKeys_[2]->setHotKey(g.hkSettings);
    hotKeys_[3]->setHotKey(g.hkClose);
    videoPage_->Load(g);
    cbtmEnabled_->setChecked(g.TopMale.Enabled);
    cbtmUserCount_->setCurrentIndex(g.TopMale.Count);
    cbtmDecAfter_->setCurrentIndex(g.TopMale.DecAfter);
    cbtfEnabled_->setChecked(g.TopFemale.Enabled);
    cbtfUserCount_->setCurrentIndex(g.TopFemale.Count);
    cbtfDecAfter_->setCurrentIndex(g.TopFemale.DecAfter);
    cbtopSendSMS_->setChecked(g.Top.SendSMS);
    // A negative Top.DecAfter means challenge demotion is off; the picker keeps its previous index
    // and is only disabled.
    cbTopDec_->setChecked(g.Top.DecAfter >= 0);
    cbTopDecAfter_->setEnabled(g.Top.DecAfter >= 0);
    if (g.Top.DecAfter >= 0) cbTopDecAfter_->setCurrentIndex(g.Top.DecAfter);
    liveView_->Load(g);
    // Called here because setChecked does not emit the clicked signal that normally drives it.
    showBackgroundMode();
}

void TfrmSettings::showBackgroundMode() {
    // The first colour panel shows for single colour and gradient, the second for gradient only,
    // and the preview for image only.
    pnlColor1_->setVisible(!rbImage_->isChecked());
    pnlColor2_->setVisible(rbGradient_->isChecked());
    imgBack_->setVisible(rbImage_->isChecked());
}

void TfrmSettings::refreshMachineRow(int row) {
    QListWidgetItem* item = lbDevices_->item(row);
    // Out-of-range rows have no item and are ignored.
    if (item == nullptr) return;
    const DeviceRecord& m = machines_[static_cast<std::size_t>(row)];
    item->setText(fromCp1252(m.strName));
    // The group title follows the name as it is edited.
    gbDevice_->setTitle(item->text());
}

void TfrmSettings::selectMachine(int row) {
    // Any invalid row, including -1 after a deletion, hides the details.
    if (row < 0 || row >= static_cast<int>(machines_.size())) {
        gbDevice_->hide();
        return;
    }
    const DeviceRecord& m = machines_[static_cast<std::size_t>(row)];
    gbDevice_->setTitle(fromCp1252(m.strName));
    {
        // Blocking signals keeps the textChanged handler from writing the name back into the
        // record and scrolling while a row is only being shown.
        const QSignalBlocker quiet(edName_);
        edName_->setText(fromCp1252(m.strName));
    }
    setPanelColour(pnlbgColor_, m.dwBgColor);
    setPanelColour(pnlTextColor_, m.dwTextColor);
    gbDevice_->show();
}

void TfrmSettings::btnAddClick() {
    // The proposed name is numbered one past the current count; the host prompt edits it in place
    // and returns 1 on confirmation.
    std::string name = MachineName(s_.lan, static_cast<int>(machines_.size()) + 1);
    if (s_.host.TextPrompt(toCp1252(findChild<QLabel*>(QStringLiteral("lName"))->text()), name, false) != 1) return;
    // The in-use check in btnDeleteClick runs only for ids above 0, so this new record skips it.
    machines_.push_back(DeviceRecord{-1, name, 255, 0xFFFFFF, 0, 0});
    lbDevices_->addItem(fromCp1252(name));
    // Selecting the new row runs selectMachine through currentRowChanged, which fills and shows
    // the details.
    lbDevices_->setCurrentRow(lbDevices_->count() - 1);
}

void TfrmSettings::btnDeleteClick() {
    const int row = lbDevices_->currentRow();
    // Nothing happens without a valid selection or when only one machine is left, so the list
    // never becomes empty.
    if (row < 0 || row >= static_cast<int>(machines_.size()) || machines_.size() <= 1) return;
    const DeviceRecord& m = machines_[static_cast<std::size_t>(row)];
    // A machine with a positive id that a tournament still uses cannot be deleted; the message
    // names that tournament.
    if (m.idDevice > 0 && s_.machineInUse) {
        const std::string tournament = s_.machineInUse(m.idDevice);
        if (!tournament.empty()) {
            s_.host.Message(s_.lan.text(10), s_.lan.formatted(149, {m.strName, tournament}), "");
            return;
        }
    }
    if (s_.host.Question(s_.lan.text(10), s_.lan.formatted(11, {m.strName}), s_.lan.text(12), kButtonsYesAbort,
                         kIconQuestion) != mr::Yes)
        return;
    // The id is recorded before the erase, which would leave m dangling; removed_ goes to the
    // database write on OK.
    removed_.push_back(m.idDevice);
    machines_.erase(machines_.begin() + row);
    {
        // Signals are blocked so that takeItem and clearing the row do not call selectMachine with
        // a shifted row; the details are hidden directly afterwards.
        const QSignalBlocker quiet(lbDevices_);
        delete lbDevices_->takeItem(row);
        lbDevices_->setCurrentRow(-1);
    }
    gbDevice_->hide();
}

void TfrmSettings::edNameClick() {
    if (lbDevices_->currentRow() < 0) return;
    std::string name = toCp1252(edName_->text());
    // setText fires textChanged, whose handler stores the new name in the record and its row.
    if (s_.host.TextPrompt(toCp1252(findChild<QLabel*>(QStringLiteral("lName"))->text()), name, false) == 1)
        edName_->setText(fromCp1252(name));
}

// colour is both input and output: it seeds the picker and is replaced only when the picker
// returns kModalOK.
bool TfrmSettings::pickColour(std::uint32_t& colour) {
    TamColorDialog picker(this);
    picker.setColor(colour);
    if (s_.runner(picker) != kModalOK) return false;
    colour = picker.color();
    return true;
}

void TfrmSettings::pickMachineColour(bool background) {
    const int row = lbDevices_->currentRow();
    if (row < 0 || row >= static_cast<int>(machines_.size())) return;
    DeviceRecord& m = machines_[static_cast<std::size_t>(row)];
    // The reference points into machines_, so a confirmed pick changes the record directly.
    std::uint32_t& colour = background ? m.dwBgColor : m.dwTextColor;
    if (!pickColour(colour)) return;
    setPanelColour(background ? pnlbgColor_ : pnlTextColor_, colour);
}

void TfrmSettings::pickBackgroundColour(int panel) {
    QPushButton* target = panel == 1 ? pnlColor1_ : pnlColor2_;
    std::uint32_t colour = PanelColour(target);
    if (pickColour(colour)) setPanelColour(target, colour);
}

void TfrmSettings::setPanelColour(QWidget* panel, std::uint32_t colour) {
    // Only the low 24 bits are kept in the "colour" property, which PanelColour reads back; the
    // style sheet shows the same value through qColor.
    panel->setProperty("colour", static_cast<uint>(colour & 0xFFFFFF));
    panel->setStyleSheet(QStringLiteral("background-color: %1; border: 2px solid #888;").arg(qColor(colour).name()));
}

std::uint32_t TfrmSettings::PanelColour(const QWidget* panel) {
    // A panel whose property was never set reads as 0.
    return static_cast<std::uint32_t>(panel->property("colour").toUInt());
}

void TfrmSettings::imgBackClick() {
    std::string name = s_.filesFolder;
    // The chooser starts in the files folder; a trailing slash is added when missing.
    if (!name.empty() && name.back() != '/') name += '/';
    // name receives the chosen file; any result other than 1 leaves the preview as it was.
    if (s_.host.SelectFile(s_.lan.text(18), name, ".bmp|.jpg|.png|", 33) != 1) return;
    LoadPreview(fromCp1252(name));
}

bool TfrmSettings::LoadPreview(const QString& fileName) {
    // A missing or unreadable file returns false, leaving the preview and imageFile_ unchanged.
    if (!QFileInfo::exists(fileName)) return false;
    QImage picture(fileName);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return false;
    // Fits the image into 200 by 150 while keeping its aspect ratio. For example, 800 by 400 gives
    // scale 0.25 and a 200 by 100 preview. For 300 by 600, the first scale of 0.667 makes it 400
    // pixels tall, which is too tall, so the scale becomes 0.25 and the preview 75 by 150.
    double scale = static_cast<double>(kPreviewWidth) / picture.width();
    if (picture.height() * scale > kPreviewHeight) scale = static_cast<double>(kPreviewHeight) / picture.height();
    const QSize fitted(static_cast<int>(std::lround(picture.width() * scale)),
                       static_cast<int>(std::lround(picture.height() * scale)));
    imgBack_->setPixmap(QPixmap::fromImage(picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The absolute path is what storeControls saves into the game data.
    imageFile_ = QFileInfo(fileName).absoluteFilePath();
    return true;
}

// Size of the shown preview pixmap; empty when no image has loaded.
QSize TfrmSettings::PreviewSize() const { return imgBack_->pixmap().size(); }

void TfrmSettings::editPassword(QLineEdit* field) {
    std::string text = toCp1252(field->text());
    // The prompt's title is the label of the field's pair, and input is masked unless passwords
    // are shown.
    if (s_.host.TextPrompt(toCp1252(field == passwords_[0] || field == passwords_[1]   ? findChild<QLabel*>("lPw1")->text()
                                    : field == passwords_[2] || field == passwords_[3] ? findChild<QLabel*>("lPw2")->text()
                                                                                       : findChild<QLabel*>("lPw3")->text()),
                           text, !passwordsShown_) == 1)
        field->setText(fromCp1252(text));
}

void TfrmSettings::btnShowPasswordsClick() {
    // Showing the passwords asks for confirmation; hiding them again needs none.
    if (!passwordsShown_ &&
        s_.host.Question(s_.lan.text(19), s_.lan.text(20), s_.lan.text(21), kButtonsYesAbort, kIconQuestion) !=
            mr::Yes)
        return;
    passwordsShown_ = !passwordsShown_;
    for (QLineEdit* field : passwords_) field->setEchoMode(passwordsShown_ ? QLineEdit::Normal : QLineEdit::Password);
}

void TfrmSettings::assignClick(bool male) {
    TouchPickList* count = male ? cbtmUserCount_ : cbtfUserCount_;
    bool number = false;
    int size = count->currentText().toInt(&number);
    // A non-numeric or empty current text falls back to a size of 15.
    if (!number) size = 15;
    // Without an assign callback, a message is shown and nothing is assigned.
    if (!s_.assignBestOf) {
        s_.host.Message(s_.lan.text(131), s_.lan.text(128), "");
        return;
    }
    // The side code "m" or "w" goes with the list size; for example, the third entry gives 21.
    s_.assignBestOf(male ? "m" : "w", size);
}

void TfrmSettings::storeControls() {
    TGameData& g = s_.gameData;
    // Image takes precedence over gradient, and gradient over single colour.
    g.BackgroundMode = static_cast<std::int16_t>(rbImage_->isChecked() ? 2 : rbGradient_->isChecked() ? 1 : 0);
    // Swapped back into the game data's byte order, undoing the swap in loadControls.
    g.bgColor1 = static_cast<std::int32_t>(swapRedBlue(PanelColour(pnlColor1_)));
    g.bgColor2 = static_cast<std::int32_t>(swapRedBlue(PanelColour(pnlColor2_)));
    g.ImageFile = toCp1252(imageFile_);
    // Zoom is not edited here but is held to the range 0 to 300 on every store.
    g.Zoom = std::clamp(g.Zoom, 0, 300);
    // Only the first field of each pair is saved; btnOKClick has already checked that it equals
    // the second.
    g.pwAddGame = toCp1252(passwords_[0]->text());
    g.pwSettings = toCp1252(passwords_[2]->text());
    g.pwClose = toCp1252(passwords_[4]->text());
    std::uint16_t buttons = 0;
    for (std::size_t i = 0; i < menuTabs_.size(); ++i)
        if (menuTabs_[i]->isChecked()) buttons = static_cast<std::uint16_t>(buttons | (1u << i));
    g.Buttons = buttons;
    g.hkNewGame = hotKeys_[0]->hotKey();
    g.hkHome = hotKeys_[1]->hotKey();
    g.hkSettings = hotKeys_[2]->hotKey();
    g.hkClose = hotKeys_[3]->hotKey();
    videoPage_->Store(g);
    g.TopMale.Enabled = cbtmEnabled_->isChecked();
    // Indexes are stored, not texts; -1 for no selection becomes 0.
    g.TopMale.Count = std::max(0, cbtmUserCount_->currentIndex());
    g.TopMale.DecAfter = std::max(0, cbtmDecAfter_->currentIndex());
    g.TopFemale.Enabled = cbtfEnabled_->isChecked();
    g.TopFemale.Count = std::max(0, cbtfUserCount_->currentIndex());
    g.TopFemale.DecAfter = std::max(0, cbtfDecAfter_->currentIndex());
    g.Top.SendSMS = cbtopSendSMS_->isChecked();
    // -1 records that challenge demotion is off, matching the check in loadControls.
    g.Top.DecAfter = cbTopDec_->isChecked() ? std::max(0, cbTopDecAfter_->currentIndex()) : -1;
    liveView_->Store(g);
}

void TfrmSettings::btnOKClick() {
    // One message text per password pair, in the order of the three pairs.
    static constexpr int kMismatch[] = {14, 16, 17};
    for (std::size_t pair = 0; pair < 3; ++pair) {
        // The first mismatching pair stops OK before anything is stored.
        if (passwords_[2 * pair]->text() != passwords_[2 * pair + 1]->text()) {
            s_.host.Message(s_.lan.text(13), s_.lan.text(kMismatch[pair]), s_.lan.text(15));
            return;
        }
    }
    // A copy of the game data is kept so that a failed database write leaves it as it was before
    // storeControls.
    const TGameData before = s_.gameData;
    storeControls();
    // The write works on a copy, so machines_ is replaced only after it succeeds and stays as
    // edited after a failure.
    std::vector<DeviceRecord> written = machines_;
    if (!DeviceStore(s_.databases).applyChanges(written, removed_, s_.clock.now())) {
        // The dialog stays open after a failure with its controls and machine list unchanged, so
        // OK can be pressed again.
        s_.gameData = before;
        s_.host.Message(s_.lan.text(131), s_.lan.formatted(150, {s_.databases.lastError()}), "");
        return;
    }
    machines_ = std::move(written);
    done(kModalOK);
}

bool TfrmSettings::eventFilter(QObject* watched, QEvent* event) {
    // Only a mouse button release triggers the prompts; the press still reaches the widget.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == edName_) {
            edNameClick();
            // Returning true consumes the release so the read-only field does nothing further with
            // it.
            return true;
        }
        if (watched == imgBack_) {
            imgBackClick();
            return true;
        }
        for (QLineEdit* field : passwords_) {
            if (watched == field) {
                editPassword(field);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace rz
