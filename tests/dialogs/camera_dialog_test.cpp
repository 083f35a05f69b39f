/*
 * Tests the camera dialog against a test picture capture, a scripted host that records message
 * boxes, and a hand-run tick queue that stands in for the countdown's timer. Most tests build a
 * TfrmCamera, install the queue with setScheduler, open live video with startLive, then drive
 * presses and ticks and check the state, the lit lamps, the button texts and the shown picture.
 * Other tests reach the dialog through ConnectCamera and the photo dialog, pull the device out
 * while it is open, ask for devices that are absent, and check which format is opened when the
 * stored one does not exist.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <utility>

#include "dialogs/camera_dialog.h"
#include "dialogs/photo_dialog.h"
#include "host/qt_text.h"
#include "host/scripted_dialog_host.h"
#include "host/test_picture_source.h"
#include "lang/zv_lan.h"

namespace rz {
namespace {

// Stored device name and format description handed to the dialog; the 640 x 480 size in the
// description is the snapshot size checked later.
const QString kDevice = QStringLiteral("Testbild");
const QString k640 = QStringLiteral("RGB32 640X480, 30 fps");

// A capture that reports no devices and whose open returns an empty OpenedVideo, used for the
// paths without video.
class NoCameras : public VideoCapture {
public:
    std::vector<VideoDevice> devices() override { return {}; }
    OpenedVideo open(const QString&, const VideoFormat&) override { return {}; }
};

// The countdown's clock in the test's hand: ticks wait until run.
struct ManualTicks {
    // Ticks in the order they were scheduled, each with its requested delay; none of them runs
    // until runNext is called.
    std::deque<std::pair<int, std::function<void()>>> pending;
    CountdownScheduler scheduler() {
        // The scheduler captures this, so the ManualTicks must stay alive for as long as a dialog
        // may still schedule through it.
        return [this](int ms, std::function<void()> tick) { pending.emplace_back(ms, std::move(tick)); };
    }
    // Returns the delay of the tick it ran, or -1 when the queue is empty, so `while (runNext() >=
    // 0)` also drains ticks that a running tick schedules itself.
    int runNext() {
        if (pending.empty()) return -1;
        // The pair is moved out and popped before the tick runs, so a tick that appends a new one
        // does not disturb the front being processed.
        auto [ms, tick] = std::move(pending.front());
        pending.pop_front();
        tick();
        return ms;
    }
};

class CameraDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Every text the tests compare against, such as lan.text(43), comes from this English
        // language file; the test stops here if it cannot be loaded.
        ASSERT_TRUE(lan.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive.en"));
    }
    // Opens the device and waits for its first frame.
    static void startLive(TfrmCamera& camera) {
        // A failed ASSERT inside this helper only leaves the helper. The spy waits up to 2000 ms
        // for the first frameReady. processEvents then lets the dialog's queued handling of that
        // frame run before the caller checks anything.
        camera.startVideo();
        ASSERT_TRUE(camera.source());
        QSignalSpy frames(camera.source(), &FrameSource::frameReady);
        ASSERT_TRUE(frames.wait(2000));
        QApplication::processEvents();
    }
    // Looks a button up by its object name and returns null if there is none.
    QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Counts only the Message calls the scripted host has recorded; the tests use it to show that
    // no message box appeared.
    int messages() const {
        int n = 0;
        for (const auto& call : host.calls()) n += call.kind == ScriptedDialogHost::Kind::Message;
        return n;
    }

    TzvLan lan;
    ScriptedDialogHost host;
    TestPictureCapture capture;
    ManualTicks ticks;
};

// Trace of the countdown: before tick i, i lamps are lit. The ticks ask for 250, 1000, 1000 and
// 1000 ms, and after the fourth tick the queue is empty, 4 lamps are lit and the state is Frozen.
// During the countdown both buttons are disabled.
TEST_F(CameraDialog, CountdownLightsTheLampsFreezesAndGoesBackToLive) {
    TfrmCamera camera(lan, host, capture, kDevice, k640);
    camera.setScheduler(ticks.scheduler());
    startLive(camera);
    EXPECT_TRUE(button(camera, "btnSnapshot")->isEnabled());

    QTest::mouseClick(button(camera, "btnSnapshot"), Qt::LeftButton);
    EXPECT_EQ(camera.state(), TfrmCamera::State::Countdown);
    EXPECT_FALSE(button(camera, "btnSnapshot")->isEnabled());
    EXPECT_FALSE(button(camera, "btnCancel")->isEnabled());
    const int delays[] = {250, 1000, 1000, 1000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(camera.litLamps(), i);
        EXPECT_EQ(camera.state(), TfrmCamera::State::Countdown);
        EXPECT_EQ(ticks.runNext(), delays[i]);
    }
    EXPECT_TRUE(ticks.pending.empty());
    EXPECT_EQ(camera.litLamps(), 4);
    EXPECT_EQ(camera.state(), TfrmCamera::State::Frozen);
    // Frozen changes the snapshot button's caption to text 43, and going live again at 108 sets it
    // back to text 44.
    EXPECT_EQ(button(camera, "btnSnapshot")->text(), fromCp1252(lan.text(43)));
    EXPECT_TRUE(button(camera, "btnSnapshot")->isEnabled());
    EXPECT_TRUE(button(camera, "btnCancel")->isEnabled());

    // Frames go on arriving; the frozen picture stays.
    const QImage frozen = camera.shownPicture();
    // The test capture hands out TestPictureSource objects, so the cast lets the test push frames
    // and unplug the device by hand.
    auto* source = static_cast<TestPictureSource*>(camera.source());
    source->deliverFrame();
    source->deliverFrame();
    EXPECT_EQ(camera.shownPicture(), frozen);

    // A press on the picture: live again, lamps out, text 44.
    QTest::mouseClick(camera.findChild<QWidget*>("pnlVideo"), Qt::LeftButton);
    EXPECT_EQ(camera.state(), TfrmCamera::State::Live);
    EXPECT_EQ(camera.litLamps(), 0);
    EXPECT_EQ(button(camera, "btnSnapshot")->text(), fromCp1252(lan.text(44)));
    source->deliverFrame();
    EXPECT_NE(camera.shownPicture(), frozen);

    // Again, and the second press takes the frozen frame with OK.
    camera.btnSnapshotClick();
    while (ticks.runNext() >= 0) {}
    const QImage taken = camera.shownPicture();
    source->deliverFrame();
    camera.btnSnapshotClick();
    EXPECT_EQ(camera.result(), kModalOK);
    EXPECT_EQ(camera.snapshot(), taken);
    EXPECT_EQ(camera.snapshot().size(), QSize(640, 480));
    EXPECT_EQ(messages(), 0);
}

// The dialog is rejected after the first of the four ticks. The remaining ticks still run, but
// they must neither freeze the picture nor fill snapshot().
TEST_F(CameraDialog, CancelledCountdownTicksAreIgnored) {
    TfrmCamera camera(lan, host, capture, kDevice, k640);
    camera.setScheduler(ticks.scheduler());
    startLive(camera);
    camera.btnSnapshotClick();
    ticks.runNext();
    camera.reject();  // closed from outside while counting
    while (ticks.runNext() >= 0) {}
    EXPECT_NE(camera.state(), TfrmCamera::State::Frozen);
    EXPECT_TRUE(camera.snapshot().isNull());
}

// ConnectCamera links the photo dialog to the camera. The runner stands in for the modal loop: it
// returns kModalAbort for any dialog that is not a TfrmCamera, and otherwise takes a snapshot and
// returns the camera's result.
TEST_F(CameraDialog, GrabbedFrameReachesTheCropAsTheMiddleSquare) {
    QTemporaryDir dir;
    TfrmUserImage photo(lan, host, dir.path(), true);
    int cameras = 0;
    QImage taken;
    auto runner = [&](QDialog& dialog) {
        auto* camera = qobject_cast<TfrmCamera*>(&dialog);
        if (camera == nullptr) return kModalAbort;
        ++cameras;
        startLive(*camera);
        camera->btnSnapshotClick();
        while (ticks.runNext() >= 0) {}
        taken = camera->shownPicture();
        camera->btnSnapshotClick();
        return camera->result();
    };
    EXPECT_FALSE(button(photo, "btnCamera")->isEnabled()) << "no source yet";
    ConnectCamera(photo, capture, lan, host, kDevice, k640, runner, ticks.scheduler());
    EXPECT_TRUE(button(photo, "btnCamera")->isEnabled());
    QTest::mouseClick(button(photo, "btnCamera"), Qt::LeftButton);
    EXPECT_EQ(cameras, 1);
    ASSERT_FALSE(taken.isNull());
    EXPECT_EQ(photo.picture(), taken);
    photo.accept();
    // The crop is the centred 256 square of the 640 x 480 frame: (640 − 256) / 2 = 192 and (480 −
    // 256) / 2 = 112, compared after converting to the result's pixel format.
    ASSERT_EQ(photo.result().size(), QSize(256, 256));
    EXPECT_EQ(photo.result(), taken.copy(192, 112, 256, 256).convertToFormat(photo.result().format()));

    // Cancelled in the camera dialog: the photo keeps its picture.
    auto cancel = [](QDialog& dialog) {
        dialog.reject();
        return kModalAbort;
    };
    ConnectCamera(photo, capture, lan, host, kDevice, k640, cancel, ticks.scheduler());
    photo.cameraClick();
    EXPECT_EQ(photo.picture(), taken);
}

// The case runs twice, once unplugged while live and once after the first countdown tick. Each
// pass gets its own host, so exactly one message is expected per dialog. Clearing the shared tick
// queue keeps ticks from the earlier pass out of this one.
TEST_F(CameraDialog, UnpluggedWhileOpenShowsAnErrorPictureAndTellsTheOperator) {
    for (bool duringCountdown : {false, true}) {
        SCOPED_TRACE(duringCountdown ? "during the countdown" : "live");
        ScriptedDialogHost messagesHost;
        TfrmCamera camera(lan, messagesHost, capture, kDevice, k640);
        camera.setScheduler(ticks.scheduler());
        ticks.pending.clear();
        startLive(camera);
        if (duringCountdown) {
            camera.btnSnapshotClick();
            ticks.runNext();
        }
        const QImage live = camera.shownPicture();
        static_cast<TestPictureSource*>(camera.source())->unplug();
        EXPECT_FALSE(camera.hasVideo());
        EXPECT_NE(camera.shownPicture(), live);
        // The size 448 x 336 tells the error picture apart from the 640 x 480 frames.
        EXPECT_EQ(camera.shownPicture().size(), QSize(448, 336)) << "the error picture";
        ASSERT_EQ(messagesHost.calls().size(), 1u);
        EXPECT_EQ(messagesHost.calls()[0].message, lan.formatted(159, {"Testbild", lan.text(167)}));
        // problem() holds the same text as the message box, converted from cp1252.
        EXPECT_EQ(camera.problem(), fromCp1252(messagesHost.calls()[0].message));
        // Only "Abbrechen" is left; old ticks and presses change nothing.
        while (ticks.runNext() >= 0) {}
        EXPECT_EQ(camera.state(), TfrmCamera::State::Live);
        EXPECT_EQ(camera.litLamps(), 0);
        EXPECT_FALSE(button(camera, "btnSnapshot")->isEnabled());
        EXPECT_TRUE(button(camera, "btnCancel")->isEnabled());
        camera.btnSnapshotClick();
        EXPECT_TRUE(ticks.pending.empty());
        EXPECT_TRUE(camera.snapshot().isNull());
    }
}

// Without devices the camera button of the photo dialog stays disabled and lCameraReason shows
// text 160. The dialog is shown because isVisible is only true for a label whose window is shown.
TEST_F(CameraDialog, NoDeviceOrAMissingOneOpensWithoutVideo) {
    NoCameras none;
    QTemporaryDir dir;
    TfrmUserImage photo(lan, host, dir.path(), true);
    ConnectCamera(photo, none, lan, host, kDevice, k640, [](QDialog&) { return kModalOK; });
    photo.show();
    EXPECT_FALSE(button(photo, "btnCamera")->isEnabled());
    auto* reason = photo.findChild<QLabel*>("lCameraReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), fromCp1252(lan.text(160)));

    // Opened anyway (a camera pulled out since), and a stored device that is not there.
    struct Case {
        VideoCapture* capture;
        QString device;
        std::string message;
    };
    for (const Case& c : {Case{&none, kDevice, lan.text(160)},
                          Case{&capture, QStringLiteral("USB Camera"), lan.formatted(158, {"USB Camera", lan.text(165)})}}) {
        ScriptedDialogHost messagesHost;
        TfrmCamera camera(lan, messagesHost, *c.capture, c.device, k640);
        camera.startVideo();
        EXPECT_FALSE(camera.hasVideo());
        EXPECT_FALSE(button(camera, "btnSnapshot")->isEnabled());
        ASSERT_EQ(messagesHost.calls().size(), 1u);
        EXPECT_EQ(messagesHost.calls()[0].message, c.message);
        EXPECT_EQ(camera.problem(), fromCp1252(c.message));
    }
    // A failure in the system's own words keeps them; without words it says there was an error.
    EXPECT_EQ(VideoProblemText(lan, VideoProblem::Failed, QStringLiteral("Device or resource busy")),
              "Device or resource busy");
    EXPECT_EQ(VideoProblemText(lan, VideoProblem::Failed, QString()), lan.text(168));
    EXPECT_EQ(VideoProblemText(lan, VideoProblem::NoFormat, QString()), lan.text(166));
}

TEST_F(CameraDialog, NothingStoredOpensTheFirstDeviceAndTheNearestFormatOtherwise) {
    // With neither device nor format stored, the first device opens with the first entry of
    // TestPictureCapture::Formats().
    TfrmCamera first(lan, host, capture, QString(), QString());
    startLive(first);
    EXPECT_EQ(first.source()->format(), TestPictureCapture::Formats().front());
    // A stored format that the capture does not offer opens as RGB32 320X240, and the description
    // label shows the format that was opened, not the stored one.
    TfrmCamera nearest(lan, host, capture, kDevice, QStringLiteral("YUYV 400X300, 30 fps"));
    startLive(nearest);
    EXPECT_EQ(nearest.source()->format().description(), QStringLiteral("RGB32 320X240, 30 fps"));
    EXPECT_EQ(nearest.findChild<QLabel*>("lDescription")->text(),
              TfrmCamera::DescriptionText(kDevice, QStringLiteral("RGB32 320X240, 30 fps")));
    EXPECT_EQ(messages(), 0);
}

}  // namespace
}  // namespace rz
