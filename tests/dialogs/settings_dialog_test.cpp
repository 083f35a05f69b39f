/*
 * Drives the settings dialog page by page with scripted answers: the machine list with adding,
 * renaming, recolouring and deleting, options written into TGameData, password pairs, background
 * pictures, hot keys, the live view and the version page, plus the colour picker on its own.
 * Nested dialogs are answered by the runner built in makeDialog, prompts and questions by the
 * scripted host. After OK each test reads back the machine table or gameData_, often through a
 * second dialog opened on the stored values.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include "base/clock.h"
#include "db/device_store.h"
#include "dialogs/colour_dialog.h"
#include "dialogs/hot_key_edit.h"
#include "dialogs/keypad_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_touch_list.h"
#include "properties_fixture.h"
#include "settings/game_data.h"

namespace rz::test {
namespace {

using Kind = ScriptedDialogHost::Kind;

// A fresh machine table with "Gerät 1" … "Gerät n", the settings defaults and a dialog on
// them; the colour picker is answered by `colourAnswer` when set.
class SettingsDialogTest : public PropertiesFixture {
protected:
    void SetUp() override {
        // The parent SetUp opens the databases first; defaults and clock are filled in afterwards.
        PropertiesFixture::SetUp();
        setMissingDocumentDefaults(gameData_);
        clock_.time = 45000.5;
    }

    void addMachines(int total) {
        DeviceStore store(dbs_);
        // Starts at 2 because the table already holds one machine: addMachines(3) leaves three
        // rows, each new one green on black.
        for (int n = 2; n <= total; ++n) {
            DeviceRecord m{0, "Ger\xE4t " + std::to_string(n), 0x00FF00, 0x000000, 0, 0};
            ASSERT_TRUE(store.insert(m, clock_.time));
        }
    }

    std::vector<DeviceRecord> table() {
        std::vector<DeviceRecord> rows;
        // Read fresh on each call, so a call after OK sees what the dialog stored.
        EXPECT_TRUE(DeviceStore(dbs_).readMachines(rows));
        return rows;
    }

    std::unique_ptr<TfrmSettings> makeDialog(std::optional<ProgramVersion> version = ProgramVersion{}) {
        // An empty name tells the dialog the machine is free; only the id in inUse_ belongs to a
        // running tournament.
        auto inUse = [this](int id) { return id == inUse_ ? std::string("Fr\xFChjahrscup") : std::string(); };
        auto runner = [this](QDialog& d) {
            // With no answer set (colour -1, empty keypad text) the nested dialog is aborted.
            if (auto* picker = qobject_cast<TamColorDialog*>(&d); picker && colourAnswer_ >= 0) {
                picker->selectSwatch(colourAnswer_);
                return kModalOK;
            }
            if (auto* pad = qobject_cast<TfrmDlgNumbers*>(&d); pad && !keypadAnswer_.isEmpty()) {
                // Each character is pressed as its own keypad key, as a user would type it.
                for (QChar digit : keypadAnswer_) pad->pressKey(QString(digit));
                return kModalOK;
            }
            return kModalAbort;
        };
        // table() is read once here, so the dialog starts from the rows stored at this moment.
        return std::make_unique<TfrmSettings>(TfrmSettingsServices{lan_, host_, gameData_, dbs_, clock_, table(),
                                                                   folder_.path().toStdString(), inUse, {}, {},
                                                                   version, runner});
    }

    template <class T>
    static T* get(TfrmSettings& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void select(TfrmSettings& d, int row) { get<QListWidget>(d, "lbDevices")->setCurrentRow(row); }

    TGameData gameData_;
    ManualClock clock_;
    // Swatch index the runner selects in the colour picker; -1 lets the picker abort.
    int colourAnswer_ = -1;
    QString keypadAnswer_;
    // Id of the machine reported as in use; -1 leaves every machine free.
    int inUse_ = -1;
};

// Adding to three machines proposes "Gerät 4"; OK inserts it red on white.
TEST_F(SettingsDialogTest, AddingProposesTheNextNumberAndStoresRedOnWhite) {
    addMachines(3);
    auto d = makeDialog();
    // The scripted prompt answers once; the call log then shows which name the dialog proposed.
    host_.answerText(1, "Ger\xE4t 4");
    d->btnAddClick();
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].message, "Ger\xE4t 4");
    // Row 3 is the new fourth machine, already selected with its detail box shown.
    EXPECT_EQ(get<QListWidget>(*d, "lbDevices")->currentRow(), 3);
    EXPECT_TRUE(get<QGroupBox>(*d, "gbDevice")->isVisibleTo(d.get()));
    EXPECT_TRUE(get<QListWidget>(*d, "lbDevices")->font().bold());
    d->btnOKClick();
    EXPECT_EQ(d->result(), kModalOK);
    const auto rows = table();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].strName, "Ger\xE4t 4");
    // 255 is red in the low byte, the machine table's 0x00BBGGRR order, and the text turns white.
    EXPECT_EQ(rows[3].dwBgColor, 255u);
    EXPECT_EQ(rows[3].dwTextColor, 0xFFFFFFu);
    // The ids the database assigned on OK are handed back through Machines().
    EXPECT_EQ(d->Machines()[3].idDevice, rows[3].idDevice);
}

// A new colour for machine A survives selecting B; B keeps its own. Renaming goes through
// the text prompt and renames the list row at once.
TEST_F(SettingsDialogTest, MachineColoursAndNamesStayWithTheirMachine) {
    addMachines(2);
    auto d = makeDialog();
    select(*d, 0);
    colourAnswer_ = 28;  // #0000FF
    d->pickMachineColour(true);
    host_.answerText(1, "Links");
    d->edNameClick();
    EXPECT_EQ(get<QListWidget>(*d, "lbDevices")->item(0)->text(), "Links");
    select(*d, 1);
    // Machine B still shows its own green; the colour set on A was not carried over.
    EXPECT_EQ(TfrmSettings::PanelColour(get<QPushButton>(*d, "pnlbgColor")), 0x00FF00u);
    // A name longer than the machine table keeps is cut where it is typed, not in the table.
    host_.answerText(1, std::string(40, 'M'));
    d->edNameClick();
    EXPECT_EQ(get<QListWidget>(*d, "lbDevices")->item(1)->text(), QString(32, 'M'));
    select(*d, 0);
    EXPECT_EQ(TfrmSettings::PanelColour(get<QPushButton>(*d, "pnlbgColor")), 0xFF0000u);
    d->btnOKClick();
    const auto rows = table();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].strName, "Links");
    EXPECT_EQ(rows[0].dwBgColor, 0xFF0000u);  // blue, red in the low byte
    EXPECT_EQ(rows[1].dwBgColor, 0x00FF00u);
    EXPECT_EQ(rows[1].strName, std::string(32, 'M'));
    EXPECT_EQ(d->Machines()[1].strName, rows[1].strName) << "the running program gets what is stored";
}

TEST_F(SettingsDialogTest, DeletingThenCancellingKeepsTheRow) {
    addMachines(3);
    auto d = makeDialog();
    select(*d, 1);
    host_.answerQuestion(6);
    // The scripted answer confirms, but the row leaves only the dialog's list; Cancel then leaves
    // all three rows in the table.
    d->btnDeleteClick();
    ASSERT_EQ(d->Machines().size(), 2u);
    EXPECT_EQ(host_.calls().back().message, "Automat \"Ger\xE4t 2\" entfernen?");
    EXPECT_FALSE(get<QGroupBox>(*d, "gbDevice")->isVisibleTo(d.get()));
    get<QPushButton>(*d, "btnCancel")->click();
    EXPECT_EQ(d->result(), kModalAbort);
    EXPECT_EQ(table().size(), 3u);

    // The same deletion confirmed by OK removes the row; the last machine cannot go.
    auto again = makeDialog();
    select(*again, 1);
    host_.answerQuestion(6);
    again->btnDeleteClick();
    select(*again, 0);
    host_.answerQuestion(6);
    // Row 1 (Gerät 2) went first, then row 0 (Gerät 1), leaving Gerät 3 as the only machine.
    again->btnDeleteClick();
    select(*again, 0);
    const std::size_t asked = host_.calls().size();
    again->btnDeleteClick();
    // With one machine left the dialog asks no question at all.
    EXPECT_EQ(host_.calls().size(), asked);
    again->btnOKClick();
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].strName, "Ger\xE4t 3");
}

// A machine a running tournament plays on is not deleted: the message names the tournament.
TEST_F(SettingsDialogTest, AMachineInUseIsNotDeleted) {
    addMachines(2);
    inUse_ = table()[1].idDevice;
    auto d = makeDialog();
    select(*d, 1);
    d->btnDeleteClick();
    ASSERT_EQ(host_.calls().size(), 1u);
    // A plain message rather than a question, so the deletion cannot be confirmed.
    EXPECT_EQ(host_.calls()[0].kind, Kind::Message);
    EXPECT_EQ(host_.calls()[0].message, lan_.formatted(149, {"Ger\xE4t 2", "Fr\xFChjahrscup"}));
    EXPECT_EQ(d->Machines().size(), 2u);
    EXPECT_TRUE(d->RemovedMachines().empty());
}

TEST_F(SettingsDialogTest, AnUntickedChallengeBoxStoresMinusOneAndOpensUnticked) {
    gameData_.Top.DecAfter = 2;
    auto d = makeDialog();
    // DecAfter 2 selects the third entry of the pick list.
    EXPECT_EQ(get<TouchPickList>(*d, "cbTopDecAfter")->currentIndex(), 2);
    get<QCheckBox>(*d, "cbTopDec")->setChecked(false);
    d->btnOKClick();
    // An unticked box stores -1 whatever the pick list shows.
    EXPECT_EQ(gameData_.Top.DecAfter, -1);
    auto next = makeDialog();
    EXPECT_FALSE(get<QCheckBox>(*next, "cbTopDec")->isChecked());
    EXPECT_FALSE(get<TouchPickList>(*next, "cbTopDecAfter")->isEnabled());
}

TEST_F(SettingsDialogTest, MenuTabBoxesAreTheBitsOfButtons) {
    const struct {
        std::vector<const char*> ticked;
        std::uint16_t buttons;
    } kCases[] = {{{"cbClose", "cbSettings", "cbNewGame", "cbHome", "cbBestOf"}, 31},
                  {{"cbClose"}, 1},
                  {{"cbSettings", "cbHome"}, 10}};
    for (const auto& c : kCases) {
        auto d = makeDialog();
        for (const char* name : {"cbClose", "cbSettings", "cbNewGame", "cbHome", "cbBestOf"})
            get<QCheckBox>(*d, name)->setChecked(false);
        for (const char* name : c.ticked) get<QCheckBox>(*d, name)->setChecked(true);
        d->btnOKClick();
        EXPECT_EQ(gameData_.Buttons, c.buttons);
        auto reopened = makeDialog();
        // The reopened dialog reads the stored bits back into the boxes.
        EXPECT_EQ(get<QCheckBox>(*reopened, "cbClose")->isChecked(), (c.buttons & 1) != 0);
    }
}

// The same pure red: 0xFF0000 in the settings' bgColor1, 255 for a machine.
TEST_F(SettingsDialogTest, RedIsStoredInEachByteOrder) {
    auto d = makeDialog();
    colourAnswer_ = 8;  // #FF0000
    // The same swatch is chosen for the first background colour and for the newly added machine.
    d->pickBackgroundColour(1);
    host_.answerText(1, "Ger\xE4t 2");
    d->btnAddClick();
    d->pickMachineColour(true);
    d->btnOKClick();
    // The settings keep red as 0xRRGGBB and the machine table as 0x00BBGGRR, hence 0xFF0000 here
    // and 255 below.
    EXPECT_EQ(gameData_.bgColor1, 0xFF0000);
    EXPECT_EQ(table().back().dwBgColor, 255u);
}

TEST_F(SettingsDialogTest, TheInformationPageShowsTheVersion) {
    // Without version data the label shows a fixed text.
    EXPECT_EQ(get<QLabel>(*makeDialog(std::nullopt), "lVersion")->text(), "NoVersionInfo");
    ProgramVersion v{0, 1, 0, 7};
    v.debug = true;
    v.specialBuild = true;
    // Flags follow the four numbers as words.
    EXPECT_EQ(get<QLabel>(*makeDialog(v), "lVersion")->text(), "0.1.0.7 debug special");
    const auto built = BuiltProgramVersion();
    ASSERT_TRUE(built.has_value());
    // rfind from position 0 checks that the built version text starts with 0.1.0.0.
    EXPECT_EQ(VersionText(built).rfind("0.1.0.0", 0), 0u);
}

// The live view is off by default and the Information page says so; switched on with a port from
// the keypad and a listening address, the page shows the address to open with its QR code, and OK
// stores all three.
TEST_F(SettingsDialogTest, TheLiveViewsSwitchPortAndAddress) {
    {
        auto dialog = makeDialog();
        EXPECT_FALSE(get<QCheckBox>(*dialog, "cbWebUse")->isChecked());
        EXPECT_EQ(get<QPushButton>(*dialog, "btnWebPort")->text(), "8080");
        EXPECT_EQ(get<TouchPickList>(*dialog, "cbWebAddress")->currentText(), "0.0.0.0");
        // While switched off, the address label shows the language text and no code is drawn.
        EXPECT_EQ(get<QLabel>(*dialog, "lLiveAddress")->text(), fromCp1252(lan_.text(162)));
        EXPECT_TRUE(get<QLabel>(*dialog, "imgLiveQr")->pixmap().isNull());

        get<QCheckBox>(*dialog, "cbWebUse")->setChecked(true);
        keypadAnswer_ = QStringLiteral("9090");
        get<QPushButton>(*dialog, "btnWebPort")->click();
        EXPECT_EQ(get<QPushButton>(*dialog, "btnWebPort")->text(), "9090");
        // Entry 1 of the address list is 127.0.0.1.
        get<TouchPickList>(*dialog, "cbWebAddress")->pick(1);
        EXPECT_TRUE(get<QLabel>(*dialog, "lLiveAddress")->text().contains("http://127.0.0.1:9090/"));
        const QPixmap code = get<QLabel>(*dialog, "imgLiveQr")->pixmap();
        EXPECT_FALSE(code.isNull());
        // The QR code is drawn square.
        EXPECT_EQ(code.width(), code.height());
        // A port outside 1 … 65535 is not taken.
        keypadAnswer_ = QStringLiteral("70000");
        get<QPushButton>(*dialog, "btnWebPort")->click();
        EXPECT_EQ(get<QPushButton>(*dialog, "btnWebPort")->text(), "9090");
        // The dialog is destroyed at the end of this block, so the values checked below come only
        // from what OK stored.
        get<QPushButton>(*dialog, "btnOK")->click();
    }
    EXPECT_TRUE(gameData_.webUse);
    EXPECT_EQ(gameData_.webPort, 9090);
    EXPECT_EQ(gameData_.webAddress, "127.0.0.1");
    auto again = makeDialog();
    EXPECT_TRUE(get<QCheckBox>(*again, "cbWebUse")->isChecked());
    EXPECT_EQ(get<QPushButton>(*again, "btnWebPort")->text(), "9090");
    EXPECT_EQ(get<TouchPickList>(*again, "cbWebAddress")->currentText(), "127.0.0.1");
}

// The first pair that differs (exactly, letter case counts) keeps the dialog open with its
// message; nothing is stored.
TEST_F(SettingsDialogTest, PasswordPairsMustMatchExactly) {
    const struct {
        std::array<const char*, 6> fields;
        int message;  // 0: accepted
    } kCases[] = {{{"a", "a", "b", "b", "c", "c"}, 0},
                  {{"a", "A", "b", "b", "c", "c"}, 14},
                  {{"a", "a", "b", "b ", "c", "x"}, 16},
                  {{"a", "a", "b", "b", "c", ""}, 17},
                  {{"", "", "", "", "", ""}, 0}};
    for (const auto& c : kCases) {
        // Reset each round so a stored value can be told apart from the dialog's.
        gameData_.pwSettings = "alt";
        auto d = makeDialog();
        const std::size_t before = host_.calls().size();
        // Fields are edPw11, edPw12, edPw21 and so on: i / 2 + 1 is the pair, i % 2 + 1 the field
        // in it; pair 1 stores pwAddGame, pair 2 pwSettings, pair 3 pwClose.
        for (int i = 0; i < 6; ++i)
            get<QLineEdit>(*d, QStringLiteral("edPw%1%2").arg(i / 2 + 1).arg(i % 2 + 1).toLatin1().constData())
                ->setText(QString::fromLatin1(c.fields[static_cast<std::size_t>(i)]));
        d->btnOKClick();
        // The third case differs in pairs 2 and 3 but reports only pair 2's message; "b " and "b"
        // differ by the trailing space.
        if (c.message == 0) {
            EXPECT_EQ(d->result(), kModalOK);
            EXPECT_EQ(gameData_.pwSettings, c.fields[2]);
            EXPECT_EQ(gameData_.pwAddGame, c.fields[0]);
            EXPECT_EQ(gameData_.pwClose, c.fields[4]);
            continue;
        }
        EXPECT_NE(d->result(), kModalOK);
        ASSERT_EQ(host_.calls().size(), before + 1);
        EXPECT_EQ(host_.calls().back().caption, lan_.text(13));
        EXPECT_EQ(host_.calls().back().message, lan_.text(c.message));
        EXPECT_EQ(host_.calls().back().description, lan_.text(15));
        // A refused OK leaves gameData_ as it was.
        EXPECT_EQ(gameData_.pwSettings, "alt");
    }
}

// Unmasking asks first and is offered only on the settings page; masking again does not ask.
TEST_F(SettingsDialogTest, PasswordsAreShownOnlyAfterTheQuestion) {
    auto d = makeDialog();
    auto* show = get<QPushButton>(*d, "btnShowPasswords");
    EXPECT_FALSE(show->isEnabled());
    // The button is enabled only on page 2.
    get<QTabWidget>(*d, "pcMain")->setCurrentIndex(2);
    EXPECT_TRUE(show->isEnabled());
    auto* field = get<QLineEdit>(*d, "edPw21");
    // The first scripted answer declines and leaves the fields masked; the second accepts and
    // unmasks them.
    host_.answerQuestion(3);
    d->btnShowPasswordsClick();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    host_.answerQuestion(6);
    d->btnShowPasswordsClick();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    const std::size_t asked = host_.calls().size();
    d->btnShowPasswordsClick();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(host_.calls().size(), asked);
    get<QLineEdit>(*d, "edPw11")->setText("x");
    // The clear button of pair 1 empties its field.
    get<QPushButton>(*d, "btnPwClear1")->click();
    EXPECT_TRUE(get<QLineEdit>(*d, "edPw11")->text().isEmpty());
}

// The preview fits 200 x 150 keeping the proportions; a missing file changes nothing and a
// stored picture that is gone is stored as none.
TEST_F(SettingsDialogTest, BackgroundPicturePreviewAndModes) {
    const struct {
        QSize picture;
        QSize shown;
    } kCases[] = {{{400, 100}, {200, 50}}, {{100, 300}, {50, 150}}, {{40, 30}, {200, 150}}};
    // A stored picture that does not exist; the first dialog is never confirmed, so gameData_
    // keeps it until the second dialog's OK.
    gameData_.ImageFile = folder_.filePath("weg.png").toStdString();
    gameData_.BackgroundMode = 2;
    auto d = makeDialog();
    EXPECT_FALSE(get<QLabel>(*d, "imgBack")->isHidden());
    EXPECT_TRUE(get<QPushButton>(*d, "pnlColor1")->isHidden());
    // Each picture is scaled to fit 200 x 150: 400 x 100 by one half to 200 x 50, 100 x 300 by one
    // half to 50 x 150, and 40 x 30 up by five to 200 x 150.
    for (const auto& c : kCases) {
        // Files are named by width, so the last one loaded is bild40.png.
        const QString file = folder_.filePath(QStringLiteral("bild%1.png").arg(c.picture.width()));
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(file));
        host_.answerFile(1, file.toStdString());
        d->imgBackClick();
        EXPECT_EQ(d->PreviewSize(), c.shown);
        EXPECT_EQ(d->PreviewFile(), file);
    }
    EXPECT_EQ(host_.calls().back().caption, lan_.text(18));
    // A missing file is refused and the last good preview stays.
    EXPECT_FALSE(d->LoadPreview(folder_.filePath("fehlt.png")));
    EXPECT_EQ(d->PreviewFile(), folder_.filePath("bild40.png"));
    get<QRadioButton>(*d, "rbGradient")->click();
    EXPECT_FALSE(get<QPushButton>(*d, "pnlColor2")->isHidden());
    EXPECT_TRUE(get<QLabel>(*d, "imgBack")->isHidden());

    auto gone = makeDialog();
    gone->btnOKClick();
    // The missing picture is stored as an empty file name.
    EXPECT_EQ(gameData_.ImageFile, "");
}

TEST_F(SettingsDialogTest, HotKeysAreRecordedFromAKeyPress) {
    auto d = makeDialog();
    auto* edit = get<HotKeyEdit>(*d, "hkSettings");
    // Hot keys are shown with German modifier names.
    EXPECT_EQ(edit->text(), "Strg+F4");
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(edit->text(), "Strg+Alt+N");
    // A modifier on its own is no hot key and leaves the text.
    QTest::keyClick(edit, Qt::Key_Control);
    EXPECT_EQ(edit->text(), "Strg+Alt+N");
    // Backspace clears the key, which is stored as none.
    QTest::keyClick(get<HotKeyEdit>(*d, "hkHome"), Qt::Key_Backspace);
    d->btnOKClick();
    EXPECT_EQ(shortCutToText(gameData_.hkSettings), "Strg+Alt+N");
    EXPECT_TRUE(gameData_.hkHome.isNone());
}

TEST_F(SettingsDialogTest, AssigningWithoutTheAssignmentDialogSaysSo) {
    auto d = makeDialog();
    // The services give no assignment dialog, so the button only shows a message.
    get<QPushButton>(*d, "btntmAssign")->click();
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].message, lan_.text(128));
}

// The colour picker: a palette colour selects its swatch (the later of two), any other colour
// stays current with black selected and the grey strip; the strip runs white to black.
TEST(ColourPicker, StartColourSwatchesAndStrip) {
    // No fixture here, so the application is made directly.
    ensureApplication();
    const struct {
        std::uint32_t start;  // 0x00BBGGRR
        int selected;
        int marker;
    } kCases[] = {{0x0000FF, 8, TamColorDialog::kMiddleBand},
                  {0x400040, 46, TamColorDialog::kMiddleBand},
                  {0x123456, TamColorDialog::kBlackIndex, TamColorDialog::kBands - 1}};
    for (const auto& c : kCases) {
        TamColorDialog picker;
        // Pure red picks swatch 8 with the strip marker in the middle; a colour found twice in the
        // palette picks the later swatch, 46; a colour not in the palette keeps itself, selects
        // black and puts the marker on the last band.
        picker.setColor(c.start);
        EXPECT_EQ(picker.color(), c.start);
        EXPECT_EQ(picker.selectedIndex(), c.selected);
        EXPECT_EQ(picker.markerBand(), c.marker);
    }
    TamColorDialog picker;
    picker.setColor(0x123456);
    // The strip runs from white at band 0 to black at the last band, with 0x808080 in the middle.
    EXPECT_EQ(picker.bandColor(TamColorDialog::kMiddleBand), 0x808080u);
    EXPECT_EQ(picker.bandColor(TamColorDialog::kBands - 1), 0u);
    EXPECT_EQ(picker.bandColor(0), 0xFEFEFEu);  // 255 - 2 * 127 / 141

    // A touch on row 2, column 1 picks red; a touch on the strip picks its shade.
    auto* palette = picker.findChild<QWidget*>("ppPalette");
    const int side = TamColorDialog::kSwatchSide;
    // Half a swatch into column 0 of row 1; index 8 there means eight swatches per row.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(side / 2, side + side / 2));
    EXPECT_EQ(picker.selectedIndex(), 8);
    EXPECT_EQ(picker.color(), 0x0000FFu);
    auto* strip = picker.findChild<QWidget*>("ppStrip");
    // The top edge of the last band picks that band, giving black.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, (TamColorDialog::kBands - 1) * TamColorDialog::kBandHeight));
    EXPECT_EQ(picker.markerBand(), TamColorDialog::kBands - 1);
    EXPECT_EQ(picker.color(), 0u);
    picker.selectSwatch(TamColorDialog::kWhiteIndex);
    // Selecting white moves the marker to band 0.
    EXPECT_EQ(picker.markerBand(), 0);
}

}  // namespace
}  // namespace rz::test
