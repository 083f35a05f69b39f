// A contact's photo taken with the camera in the real program under Xvfb, with the moving test
// picture as the camera (RIZAZIVE_TEST_CAMERA=1): the contact editor's picture opens the photo
// dialog, "Kamera" the camera dialog; the countdown runs on its real timers, the frozen frame is
// taken, cropped with OK and the contact saved. The contact database then holds the picture.
// Pictures of the camera dialog frozen and of the photo dialog with the frame taken go to
// screenshots/camera in the build folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/dialog_flows.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "dialogs/camera_dialog.h"
#include "dialogs/contact_editor.h"
#include "dialogs/photo_dialog.h"
#include "host/dialog_host.h"
#include "program_fixture.h"
#include "settings/game_data.h"
#include "settings/settings_file.h"

namespace rz::test {
namespace {

class CameraPhoto : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        qputenv("RIZAZIVE_TEST_CAMERA", "1");
        TGameData settings;
        setMissingDocumentDefaults(settings);
        settings.vidUse = true;
        settings.vidDevice = "Testbild";
        settings.vidFormat = "RGB32 640X480, 30 fps";
        ASSERT_TRUE(saveSettings(settings, (folder / "system/var/rizazive.xml").string()));
    }
    void TearDown() override {
        qunsetenv("RIZAZIVE_TEST_CAMERA");
        ProgramTest::TearDown();
    }
};

void press(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

TEST_F(CameraPhoto, TakenWithTheCameraAndSavedWithTheContact) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    Tdata& d = main->data();
    ASSERT_TRUE(d.settings.vidUse);
    ContactRecord contact;
    contact.strNachname = "M\xFCller";
    contact.strVorname = "Hans";
    contact.strGeschlecht = "m";
    StatisticsStore statistics(d.databases);
    ASSERT_TRUE(ContactStore(d.databases).save(contact, {}, 0, statistics));
    std::string before;
    ASSERT_TRUE(ContactStore(d.databases).readLarge(contact.idIndex, before));

    // The operator's hand: each step once, on whichever dialog is on top.
    QStringList steps;
    QImage taken;
    const QString shots = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots/camera");
    QDir().mkpath(shots);
    QTimer hand;
    hand.setInterval(50);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* editor = qobject_cast<TfrmUser*>(modal)) {
            if (!steps.contains("editor")) {
                steps << "editor";
                QTimer::singleShot(0, editor, [editor] { press(editor->findChild<QWidget*>("ppUserImage")); });
            } else if (steps.contains("photo OK") && !steps.contains("editor OK")) {
                steps << "editor OK";
                editor->findChild<QPushButton*>("btnOK")->click();
            }
        } else if (auto* photo = qobject_cast<TfrmUserImage*>(modal)) {
            if (!steps.contains("photo")) {
                steps << "photo";
                QTimer::singleShot(0, photo, [photo] { photo->findChild<QPushButton*>("btnCamera")->click(); });
            } else if (steps.contains("taken") && !steps.contains("photo OK")) {
                steps << "photo OK";
                EXPECT_TRUE(photo->grab().save(shots + "/photo_taken.png"));
                photo->findChild<QPushButton*>("btnOK")->click();
            }
        } else if (auto* camera = qobject_cast<TfrmCamera*>(modal)) {
            auto* snapshot = camera->findChild<QPushButton*>("btnSnapshot");
            if (!snapshot->isEnabled()) return;
            if (camera->state() == TfrmCamera::State::Live && !steps.contains("countdown")) {
                steps << "countdown";
                snapshot->click();
            } else if (camera->state() == TfrmCamera::State::Frozen && !steps.contains("taken")) {
                steps << "taken";
                taken = camera->shownPicture();
                EXPECT_TRUE(camera->grab().save(shots + "/camera_frozen.png"));
                snapshot->click();
            }
        } else if (auto* box = qobject_cast<QDialog*>(modal)) {
            steps << "unexpected " + box->objectName();
            box->done(kModalAbort);
        }
    });
    hand.start();
    QtDialogHost host(0);
    DialogFlows flows(d, host);
    EXPECT_EQ(flows.EditContact(contact.idIndex), contact.idIndex);
    hand.stop();
    EXPECT_EQ(steps, QStringList({"editor", "photo", "countdown", "taken", "photo OK", "editor OK"}));
    ASSERT_EQ(taken.size(), QSize(640, 480));

    // The stored large photo is the middle 256 x 256 square of the frozen frame.
    std::string large;
    ASSERT_TRUE(ContactStore(d.databases).readLarge(contact.idIndex, large));
    EXPECT_NE(large, before);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(reinterpret_cast<const uchar*>(large.data()), static_cast<int>(large.size()), "BMP"));
    EXPECT_EQ(stored.size(), QSize(256, 256));
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), taken.copy(192, 112, 256, 256).convertToFormat(QImage::Format_RGB32));
    std::string thumbnail;
    ASSERT_TRUE(ContactStore(d.databases).readThumbnail(contact.idIndex, thumbnail));
    EXPECT_FALSE(thumbnail.empty());
}

}  // namespace
}  // namespace rz::test
