// The settings in the real program under Xvfb: opened from the program menu behind its
// password, a machine added and renamed, the background made red, OK; the second machine row
// and the red background are on screen at once, and the settings document and the machine
// table hold the change. Pictures of every page in both languages and of the main screen
// before and after (screenshots/settings in the build folder).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <deque>
#include <fstream>
#include <sstream>

#include "db/databases.h"
#include "db/device_store.h"
#include "dialogs/assign_dialog.h"
#include "dialogs/colour_dialog.h"
#include "dialogs/settings_dialog.h"
#include "host/message_box.h"
#include "host/qt_text.h"
#include "host/text_prompt.h"
#include "host/theme.h"
#include "program_fixture.h"
#include "settings/game_data.h"
#include "settings/settings_file.h"

namespace rz::test {
namespace {

class SettingsOnScreen : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        font_ = QApplication::font();
        ApplyTheme(*qApp);
        shots_ = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots/settings");
        QDir().mkpath(shots_);
        // Only the operator who knows the settings password may open them.
        TGameData settings;
        setMissingDocumentDefaults(settings);
        settings.pwSettings = "4711";
        ASSERT_TRUE(saveSettings(settings, (folder / "system/var/rizazive.xml").string()));
    }
    void TearDown() override {
        hand_.reset();
        ProgramTest::TearDown();
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    std::string language() const { return GetParam() == 0 ? "de" : "en"; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(10);
            main->surface().renderFrame();
        }
    }
    QImage shootScreen(const char* scene) {
        frames(3);
        const QImage shot = main->surface().grabFrame(MainSurface::GrabArea::LogicalScreen);
        EXPECT_TRUE(shot.save(QStringLiteral("%1/main_%2_%3.png").arg(shots_, QLatin1String(scene),
                                                                        QString::fromStdString(language()))));
        return shot;
    }
    void shootDialog(QWidget& dialog, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral("%1/%2_%3.png").arg(shots_, name, QString::fromStdString(language()))));
    }

    void press(int x, int y) {
        clock.advance(1000);
        main->input().PointerDown(x, y);
        main->input().PointerUp();
        main->input().ShowNotices();
    }

    // The operator's hand: answers the text prompts from `texts_` (the password, then the
    // machine names), the colour picker with `swatch_`, confirms any message, and works the
    // settings dialog once with `fill`.
    void answerDialogs(std::function<void(TfrmSettings&)> fill) {
        fill_ = std::move(fill);
        hand_ = std::make_unique<QTimer>();
        hand_->setInterval(30);
        QObject::connect(hand_.get(), &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->property("answered").toBool()) return;
            modal->setProperty("answered", true);
            QTimer::singleShot(0, modal, [this, modal] {
                if (auto* prompt = qobject_cast<TfrmTextPrompt*>(modal)) {
                    prompts_.push_back(toCp1252(prompt->text()));
                    if (!texts_.empty()) {
                        prompt->findChild<QLineEdit*>("edText")->setText(fromCp1252(texts_.front()));
                        texts_.pop_front();
                    }
                    prompt->findChild<QPushButton*>("btnOK")->click();
                } else if (auto* picker = qobject_cast<TamColorDialog*>(modal)) {
                    shootDialog(*picker, QStringLiteral("colour_picker"));
                    picker->selectSwatch(swatch_);
                    picker->findChild<QPushButton*>("btnOK")->click();
                } else if (auto* assign = qobject_cast<TfrmAssign*>(modal)) {
                    assignments_++;
                    assign->findChild<QPushButton*>("btnAbort")->click();
                } else if (auto* settings = qobject_cast<TfrmSettings*>(modal)) {
                    fill_(*settings);
                } else if (auto* box = qobject_cast<QDialog*>(modal)) {
                    messages_++;
                    box->done(mr::OK);
                }
            });
        });
        hand_->start();
    }

    QFont font_;
    QString shots_;
    std::unique_ptr<QTimer> hand_;
    std::function<void(TfrmSettings&)> fill_;
    std::deque<std::string> texts_;
    std::vector<std::string> prompts_;
    int swatch_ = 8;  // #FF0000
    int messages_ = 0;
    int assignments_ = 0;
};

TEST_P(SettingsOnScreen, AMachineAndARedBackgroundTakeEffectAtOnceAndAreStored) {
    Tdata::Options options;
    options.languageIndex = GetParam();
    startProgram(options);
    Tdata& d = main->data();
    ASSERT_EQ(d.engine->Automaten().Count(), 1);
    // The start view fades into the best-of view before the tab bar takes presses.
    for (int i = 0; i < 2000 && d.view.transitionActive; ++i) frames(1);
    ASSERT_FALSE(d.view.transitionActive);
    const QImage before = shootScreen("before");

    // The program menu's tab, then its entry "Einstellungen", then the password.
    texts_ = {"4711", "Theke"};
    bool filled = false;
    answerDialogs([&](TfrmSettings& dialog) {
        filled = true;
        auto* pages = dialog.findChild<QTabWidget*>("pcMain");
        auto* inner = dialog.findChild<QTabWidget*>("pcSettings");
        // Adding proposes "Gerät 2", renaming through the prompt gives "Theke".
        dialog.findChild<QPushButton*>("btnAdd")->click();
        dialog.edNameClick();
        // "Zuweisen" opens the assignment of the women's places; cancelled, it changes nothing.
        dialog.findChild<QPushButton*>("btntfAssign")->click();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            if (page != 2) {
                shootDialog(dialog, QStringLiteral("page_%1").arg(page));
                continue;
            }
            for (int sub = 0; sub < inner->count(); ++sub) {
                inner->setCurrentIndex(sub);
                shootDialog(dialog, QStringLiteral("page_2_%1").arg(sub));
            }
        }
        pages->setCurrentIndex(2);
        inner->setCurrentIndex(0);
        dialog.findChild<QRadioButton*>("rbSingleColor")->click();
        dialog.findChild<QPushButton*>("pnlColor1")->click();
        shootDialog(dialog, QStringLiteral("page_2_0_red"));
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    const TabBarButton* menuTab = nullptr;
    for (const TabBarButton& b : d.view.tabBar)
        if (b.active && b.kind == 2) menuTab = &b;
    ASSERT_NE(menuTab, nullptr);
    press(menuTab->x + 20, 580);
    ASSERT_TRUE(d.programMenu.Visible());
    int entryX = -1;
    int entryY = -1;
    for (int y = 0; y < 600 && entryX < 0; y += 2)
        for (int x = 0; x < 800; x += 4)
            if (d.programMenu.HitTest(x, y) == 6) {
                entryX = x;
                entryY = y;
                break;
            }
    ASSERT_GE(entryX, 0);
    press(entryX, entryY);
    hand_->stop();
    ASSERT_TRUE(filled);
    ASSERT_GE(prompts_.size(), 2u);
    // New machines are named in the operator's language, the one of a fresh database too.
    EXPECT_EQ(prompts_[1], GetParam() == 0 ? "Ger\xE4t 2" : "Machine 2");
    EXPECT_EQ(d.engine->Automaten()[0].FName, GetParam() == 0 ? "Ger\xE4t 1" : "Machine 1");
    EXPECT_EQ(messages_, 0);
    EXPECT_EQ(assignments_, 1);

    // At once, without a restart: the second machine row and the red background.
    ASSERT_EQ(d.engine->Automaten().Count(), 2);
    EXPECT_EQ(d.engine->Automaten()[1].FName, "Theke");
    EXPECT_EQ(d.engine->Automaten()[1].FBgColor, 255);
    EXPECT_EQ(d.settings.BackgroundMode, 0);
    EXPECT_EQ(d.settings.bgColor1, 0xFF0000);
    const QImage after = shootScreen("after");
    const QColor corner = after.pixelColor(after.width() - 60, 520);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 40);
    EXPECT_NE(before.pixelColor(before.width() - 60, 520), corner);

    // The files hold the change.
    std::ifstream xml(folder / "system/var/rizazive.xml", std::ios::binary);
    std::stringstream text;
    text << xml.rdbuf();
    EXPECT_NE(text.str().find("<bgColor1>16711680</bgColor1>"), std::string::npos);
    EXPECT_NE(text.str().find("<BackgroundMode>0</BackgroundMode>"), std::string::npos);
    EXPECT_NE(text.str().find("<pwSettings>4711</pwSettings>"), std::string::npos);
    Databases files;
    ASSERT_TRUE(files.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
    std::vector<DeviceRecord> rows;
    ASSERT_TRUE(DeviceStore(files).readMachines(rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].strName, "Theke");
    EXPECT_EQ(rows[1].dwBgColor, 255u);
    EXPECT_EQ(rows[1].dwTextColor, 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsOnScreen, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("de") : std::string("en"); });

}  // namespace
}  // namespace rz::test
