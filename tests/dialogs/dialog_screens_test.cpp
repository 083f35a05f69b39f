/*
 * Shows every dialog of the program on an 800 x 600 logical screen, once in German and once in
 * English, filled with long names and texts. inspect enforces the layout rules described below and
 * saves each picture. The fixture loads the language, applies the theme, pins the program's screen
 * area and fixes the clock, and TearDown undoes the screen area, the style sheet and the font.
 * Each test prepares one or more dialogs or pages and hands them to inspect in turn.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSlider>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "../host/modal_helper.h"
#include "base/tdatetime.h"
#include "dialogs/correction_dialog.h"
#include "dialogs/assign_dialog.h"
#include "dialogs/camera_dialog.h"
#include "dialogs/challenge_dialog.h"
#include "dialogs/challenge_message_dialog.h"
#include "dialogs/colour_dialog.h"
#include "dialogs/contact_editor.h"
#include "dialogs/date_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "dialogs/keypad_dialog.h"
#include "dialogs/photo_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_touch_list.h"
#include "host/file_selection.h"
#include "host/message_box.h"
#include "host/screen_area.h"
#include "host/text_prompt.h"
#include "host/test_picture_source.h"
#include "host/theme.h"
#include "properties_fixture.h"
#include "db/device_store.h"
#include "settings/game_data.h"

namespace rz::test {
namespace {

// The logical screen that every frame and button must fit on; it is also returned as the program's
// screen area.
const QRect kScreen(0, 0, 800, 600);

// A widget's rectangle in global coordinates, so that widgets with different parents can be
// compared.
QRect globalRect(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// Walks up from b's parent; true when a contains b somewhere above it.
bool isAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b->parentWidget(); p != nullptr; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

// The widgets an operator reads or touches, as far as they are shown.
std::vector<QWidget*> shownControls(QWidget& dialog) {
    std::vector<QWidget*> out;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &dialog) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (label != nullptr && label->text().isEmpty() && label->pixmap().isNull()) continue;
        if (label != nullptr || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QListWidget*>(w) || qobject_cast<QSlider*>(w))
            out.push_back(w);
    }
    return out;
}

// Every dialog of the program on the 800 x 600 logical screen in both languages: its frame
// lies on the screen, every button on it is a touch target whose caption is not cut, no two
// controls overlap, and a frameless dialog shows its caption inside itself. The pictures go
// to screenshots/dialogs in the build folder for a look.
class DialogScreens : public PropertiesFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PropertiesFixture::SetUp();
        language_ = GetParam();
        // Index 0 selects German; every other parameter is treated as English (1).
        languageIndex_ = language_ == "de" ? 0 : 1;
        ASSERT_TRUE(lan_.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive." + language_));
        // The application font is saved before ApplyTheme so that TearDown can restore it for
        // later tests.
        font_ = QApplication::font();
        ApplyTheme(*qApp);
        SetProgramScreenArea([] { return kScreen; });
        // A fixed clock keeps the date texts the same in every run and in every screenshot.
        ASSERT_TRUE(encodeDate(2024, 3, 15, clock_.time));
        shots_ = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots/dialogs");
        QDir().mkpath(shots_);
    }
    void TearDown() override {
        SetProgramScreenArea({});
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    // Shows the dialog, checks it and keeps its picture as <name>_<language>.png.
    void inspect(QDialog& dialog, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        // Dialogs the test has already shown are not shown again. processEvents lets layout and
        // geometry settle before the frame is read.
        if (!dialog.isVisible()) dialog.show();
        QApplication::processEvents();
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(kScreen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                             << "x" << frame.height();
        // Centred on the program's screen, unless it fills it.
        EXPECT_LE(std::abs(frame.center().x() - kScreen.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - kScreen.center().y()), 1);

        const std::vector<QWidget*> controls = shownControls(dialog);
        for (QWidget* w : controls) {
            const std::string wname = w->objectName().toStdString();
            const QRect r = globalRect(*w);
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_TRUE(kScreen.contains(r)) << wname;
                EXPECT_GE(r.width(), ThemeMetrics::kMinTouch) << wname;
                EXPECT_GE(r.height(), ThemeMetrics::kMinTouch) << wname;
                // A caption needs its measured width plus 8 pixels of room. Labels that do not
                // wrap must fit their text, except lCaption.
                EXPECT_GE(r.width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                    << wname << " cuts \"" << button->text().toStdString() << "\"";
            } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && w->objectName() != "lCaption") {
                EXPECT_GE(r.width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << wname << " cuts \"" << label->text().toStdString() << "\"";
            }
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                // Nested controls, such as a label inside a button, overlap by design, so only
                // unrelated pairs are compared.
                if (isAncestor(a, b) || isAncestor(b, a)) continue;
                EXPECT_FALSE(globalRect(*a).intersects(globalRect(*b)))
                    << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
            }
        }
        // A frameless dialog has no title bar, so some visible label must repeat its window title.
        if ((dialog.windowFlags() & Qt::FramelessWindowHint) && !dialog.windowTitle().isEmpty()) {
            bool shown = false;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                shown = shown || (label->isVisible() && label->text() == dialog.windowTitle());
            EXPECT_TRUE(shown) << "caption \"" << dialog.windowTitle().toStdString() << "\" not shown";
        }
        const QPixmap shot = dialog.grab();
        EXPECT_TRUE(shot.save(QStringLiteral("%1/%2_%3.png").arg(shots_, name, QString::fromStdString(language_))));
    }

    TfrmUserServices userServices() {
        // The modal runner aborts any nested dialog the editor might open, so inspect never waits
        // on it.
        return TfrmUserServices{dbs_, lan_, host_, gameData_, clock_, languageIndex_, QString(), QImage(),
                                [](QDialog&) { return kModalAbort; }};
    }

    std::string language_;
    int languageIndex_ = 0;
    QFont font_;
    QString shots_;
    TGameData gameData_;
    ManualClock clock_;
};

TEST_P(DialogScreens, ChallengesAndPlaceAssignment) {
    TfrmHerausforderung challenge(&lan_);
    // Long double names, given as cp1252 bytes, test the challenge's labels and wrapping buttons
    // at their widest.
    challenge.setPlayers("Pfeffersberg-Oberhuber Maximilian", "Br\xe4ndst\xe4tter-Zwickelhuber Johann");
    inspect(challenge, QStringLiteral("challenge"));
    std::vector<TExtInfo> entries;
    for (const char* s : {"Brandst\xe4tter", "\xd6ttl", "Pfeffersberg-Oberhuber"}) {
        const int id = addContact(s, "Maximilian", "m", 3, 120);
        entries.push_back({id, std::string(s) + " Maximilian", "m", 3, 12, 4, 120, {}});
    }
    ChallengeMessageDependencies deps;
    deps.lan = &lan_;
    deps.contacts = &contacts_;
    TfrmChallengeMsg requests(deps);
    requests.setEntries(entries);
    inspect(requests, QStringLiteral("challenge_requests"));
    TfrmChallengeMsg guest(deps);
    guest.setCaption(lan_.text(70));
    guest.setOtherText(lan_.text(71));
    guest.setOkText(lan_.text(72));
    guest.setEntries(entries);
    inspect(guest, QStringLiteral("challenge_guest"));
    TfrmAssign assign(&lan_);
    std::vector<AssignPlayer> players;
    for (int i = 0; i < 20; ++i)
        players.push_back({i + 1, "Pfeffersberg-Oberhuber " + std::to_string(i + 1), i < 12 ? i + 1 : 0});
    assign.setPlayers(15, players);
    inspect(assign, QStringLiteral("assign"));
}

TEST_P(DialogScreens, PropertiesPages) {
    std::vector<int> ids;
    for (const char* s : {"Brandstätter", "Öttl", "Pfeffersberg-Oberhuber", "Zöchbauer"})
        ids.push_back(addContact(toCp1252(QString::fromUtf8(s)), "Maximilian", "m", 3, 120));
    auto d = makeDialog();
    addParticipants(*d, {ids[0], ids[1]});
    auto* pages = child<QTabWidget>(*d, "pcMain");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        inspect(*d, QStringLiteral("properties_%1").arg(page));
    }
    // The pick list of a touch combo box.
    pages->setCurrentIndex(0);
    // The hook is registered before showPopup, because the touch combo box opens its pick list
    // modally. Rejecting it ends that modal loop so the test continues.
    whenModalShown([this](QWidget* pick) {
        inspect(*static_cast<QDialog*>(pick), QStringLiteral("properties_pick"));
        static_cast<QDialog*>(pick)->reject();
    });
    child<QComboBox>(*d, "cbGameSort")->showPopup();
}

TEST_P(DialogScreens, ContactEditorAndPhoto) {
    const int id = addContact("Pfeffersberg-Oberhuber", "Maximilian", "m", 5, 12345);
    addContact("Öttl", "Theresa", "w");
    {
        // Each editor lives in its own scope so that the new and the loaded contact do not share
        // one dialog.
        TfrmUser editor(userServices());
        inspect(editor, QStringLiteral("contact_new"));
    }
    {
        TfrmUser editor(userServices());
        ASSERT_TRUE(editor.LoadContact(id));
        editor.setNavigationVisible(true);
        inspect(editor, QStringLiteral("contact_edit"));
        // The country pick list, as the editor opens it.
        auto* countries = editor.findChild<TouchPickList*>("cbLand");
        ASSERT_NE(countries, nullptr);
        // Builds the country pick dialog from the editor's own list items and parents it to the
        // editor, so shownControls leaves it out of the editor's own check.
        TouchPickDialog pick(countries->items(), 0, 1, &editor);
        inspect(pick, QStringLiteral("pick_country"));
    }
    TfrmUserImage photo(lan_, host_, folder_.path(), true);
    inspect(photo, QStringLiteral("photo"));
}

TEST_P(DialogScreens, CameraLiveFrozenAndWithoutDevice) {
    TestPictureCapture capture;
    std::vector<std::function<void()>> ticks;
    TfrmCamera camera(lan_, host_, capture, QStringLiteral("Testbild"), QStringLiteral("RGB32 640X480, 30 fps"));
    // Ticks are only collected here and run later in one pass.
    camera.setScheduler([&ticks](int, std::function<void()> tick) { ticks.push_back(std::move(tick)); });
    camera.show();
    camera.startVideo();
    ASSERT_TRUE(camera.source());
    static_cast<TestPictureSource*>(camera.source())->deliverFrame();
    inspect(camera, QStringLiteral("camera_live"));
    camera.btnSnapshotClick();
    // An index loop, because a tick may append the next tick and so reallocate the vector under a
    // range-for.
    for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i]();
    ASSERT_EQ(camera.state(), TfrmCamera::State::Frozen);
    inspect(camera, QStringLiteral("camera_frozen"));
    // The device pulled out: the error picture.
    static_cast<TestPictureSource*>(camera.source())->unplug();
    inspect(camera, QStringLiteral("camera_unplugged"));

    class NoCameras : public VideoCapture {
    public:
        std::vector<VideoDevice> devices() override { return {}; }
        OpenedVideo open(const QString&, const VideoFormat&) override { return {}; }
    } none;
    TfrmUserImage photo(lan_, host_, folder_.path(), true);
    // Without devices, the photo dialog shows its reason label instead of an enabled camera
    // button.
    ConnectCamera(photo, none, lan_, host_, QString(), QString(), [](QDialog&) { return kModalAbort; });
    inspect(photo, QStringLiteral("photo_no_camera"));

    // The video page with the test camera chosen.
    setMissingDocumentDefaults(gameData_);
    // Switches video use on and passes the test capture, so the video page lists a device to pick.
    gameData_.vidUse = true;
    std::vector<DeviceRecord> machines;
    ASSERT_TRUE(DeviceStore(dbs_).readMachines(machines));
    TfrmSettings settings(TfrmSettingsServices{lan_, host_, gameData_, dbs_, clock_, machines, programFolder(), {}, {},
                                               &capture, BuiltProgramVersion(), [](QDialog&) { return kModalAbort; }});
    auto* pages = settings.findChild<QTabWidget*>("pcMain");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(settings.findChild<QWidget*>("tsVideo"));
    // Picking entry 0 chooses the test camera.
    settings.findChild<TouchPickList*>("cbDevice")->pick(0);
    inspect(settings, QStringLiteral("settings_video_camera"));
}

TEST_P(DialogScreens, KeypadAndDate) {
    TfrmDlgNumbers pad(languageIndex_);
    pad.setWindowTitle(fromCp1252(lan_.text(65)));
    pad.setHeading(languageIndex_ == 0 ? QStringLiteral("Jahr") : QStringLiteral("Year"));
    pad.setValue(1987);
    inspect(pad, QStringLiteral("keypad"));

    TfrmDlgDate date(languageIndex_);
    date.setWindowTitle(fromCp1252(lan_.text(65)));
    date.setHeading(fromCp1252(lan_.formatted(66, {"Pfeffersberg-Oberhuber Maximilian"})));
    date.setDay(1987, 9, 30);
    inspect(date, QStringLiteral("date"));
    TouchPickDialog days(date.findChild<TouchPickList*>("cbDay")->items(), 29, 2, &date);
    inspect(days, QStringLiteral("pick_day"));
}

TEST_P(DialogScreens, ResultCorrection) {
    TfrmCorrection correction(&lan_);
    correction.setMatch(lan_.formatted(152, {127, "Fr\xFChjahrs-Cup der Vereine im Landkreis"}));
    correction.setPlayers("Pfeffersberg-Oberhuber Maximilian", "M\xFCller Hans", 2);
    inspect(correction, QStringLiteral("correction"));
}

TEST_P(DialogScreens, FileChoosers) {
    // A long folder name with a subfolder and three empty files gives the choosers folders, a
    // level-up entry and files to show.
    const QString folder = folder_.filePath("Turniere und Spielerbilder der Saison");
    ASSERT_TRUE(QDir().mkpath(folder + "/Bilder"));
    for (const char* name : {"Vereinsmeisterschaft Frühjahr.dart", "Spieler.xml", "Dienstagsturnier.dart"}) {
        QFile f(folder + "/" + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The first chooser lists only .dart files; the selection dialog is given ".dart|.xml|".
    TfrmDlgSelectFile chooser(folder, ".dart", select_file::kFolders | select_file::kLevelUp | select_file::kPathBar);
    inspect(chooser, QStringLiteral("file_chooser"));
    TfrmFileSelection selection(languageIndex_ == 0 ? QStringLiteral("Datei wählen") : QStringLiteral("Choose a file"),
                                folder, ".dart|.xml|", languageIndex_);
    inspect(selection, QStringLiteral("file_selection"));
}

TEST_P(DialogScreens, MessageAndQuestionBoxes) {
    TfrmMessage message(languageIndex_);
    message.setCaption(fromCp1252(lan_.text(131)));
    message.setMessage(fromCp1252(lan_.text(118)));
    message.setDescription(fromCp1252(lan_.text(126)));
    message.setButtons(buttonBit(MessageButton::OK));
    inspect(message, QStringLiteral("message"));

    TfrmMessage question(languageIndex_);
    question.setCaption(fromCp1252(lan_.text(131)));
    question.setMessage(fromCp1252(lan_.text(46)));
    question.setDescription(fromCp1252(lan_.text(47)));
    // Yes, No and Abort together test the widest row of buttons.
    question.setButtons(kButtonsYesNo | buttonBit(MessageButton::Abort));
    question.setIconKind(static_cast<int>(MessageIcon::Question));
    inspect(question, QStringLiteral("question"));
}

TEST_P(DialogScreens, TextPrompts) {
    TfrmTextPrompt prompt(fromCp1252(lan_.text(48)), QStringLiteral("Pfeffersberg"), false, languageIndex_);
    inspect(prompt, QStringLiteral("prompt"));
    // The shifted keyboard is a second layout with its own captions, so it is inspected again.
    QTest::mouseClick(prompt.findChild<QPushButton*>("btnShift"), Qt::LeftButton);
    inspect(prompt, QStringLiteral("prompt_shifted"));
    TfrmTextPrompt masked(fromCp1252(lan_.text(48)), QStringLiteral("geheim"), true, languageIndex_);
    inspect(masked, QStringLiteral("prompt_masked"));
}

TEST_P(DialogScreens, SettingsPagesAndColourPicker) {
    setMissingDocumentDefaults(gameData_);
    DeviceStore store(dbs_);
    // Two machines with names of different length, so the machine list and its second selected row
    // can be checked.
    for (const char* name : {"Automat am Fenster", "Ger\xE4t 3"}) {
        DeviceRecord machine{0, name, 0x00FF00, 0, 0, 0};
        ASSERT_TRUE(store.insert(machine, clock_.time));
    }
    std::vector<DeviceRecord> machines;
    ASSERT_TRUE(store.readMachines(machines));
    TfrmSettings settings(TfrmSettingsServices{lan_, host_, gameData_, dbs_, clock_, machines, programFolder(), {}, {},
                                               {}, BuiltProgramVersion(), [](QDialog&) { return kModalAbort; }});
    settings.findChild<QListWidget*>("lbDevices")->setCurrentRow(1);
    auto* pages = settings.findChild<QTabWidget*>("pcMain");
    auto* inner = settings.findChild<QTabWidget*>("pcSettings");
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(inner, nullptr);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // Every page except tsSettings is inspected once. tsSettings holds a further tab widget,
        // and each of its pages is inspected.
        if (pages->widget(page)->objectName() != "tsSettings") {
            inspect(settings, QStringLiteral("settings_%1").arg(page));
            continue;
        }
        for (int sub = 0; sub < inner->count(); ++sub) {
            inner->setCurrentIndex(sub);
            // The picture preview is shown in picture mode.
            settings.findChild<QRadioButton*>(sub == 0 ? "rbGradient" : "rbImage")->click();
            inspect(settings, QStringLiteral("settings_%1_%2").arg(page).arg(sub));
        }
    }
    // Only the English text is known here, so the tab caption is checked for "en" only.
    if (language_ == "en") EXPECT_EQ(pages->tabText(0), "Machines");
    settings.findChild<QRadioButton*>("rbImage")->click();
    pages->setCurrentIndex(2);
    inner->setCurrentIndex(0);
    inspect(settings, QStringLiteral("settings_2_0_picture"));
    // The live view switched on: its address and QR code on the Information page.
    settings.findChild<QCheckBox*>("cbWebUse")->setChecked(true);
    pages->setCurrentWidget(settings.findChild<QWidget*>("tsInfo"));
    inspect(settings, QStringLiteral("settings_info_live"));
    TouchPickDialog pick(settings.findChild<TouchPickList*>("cbtmDecAfter")->items(), 2, 1, &settings);
    inspect(pick, QStringLiteral("settings_pick"));

    TamColorDialog picker;
    picker.setColor(0x0000FF);
    inspect(picker, QStringLiteral("colour_picker"));
}

// Runs every test above once with the German and once with the English language file.
INSTANTIATE_TEST_SUITE_P(Languages, DialogScreens, ::testing::Values("de", "en"));

}  // namespace
}  // namespace rz::test
