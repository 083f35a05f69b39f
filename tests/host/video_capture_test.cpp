/*
 * Covers the text form of VideoFormat and the matching of a stored device, input and format name
 * against what a capture offers. OpenStoredVideo combines these: it finds the device by name,
 * picks the stored or nearest format, opens it, and reports a VideoProblem when there is no
 * source. The file also checks the test-picture capture, the signals of its frame source, and that
 * the system camera backend refuses a device that is not present.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "host/qt_camera_source.h"
#include "host/test_picture_source.h"
#include "host/video_capture.h"

namespace rz {
namespace {

// The pixel format defaults to YUYV, so most formats below differ only in size and frame rate.
VideoFormat fmt(int w, int h, int fps, const char* pixel = "YUYV") { return {QString::fromLatin1(pixel), w, h, fps}; }

TEST(VideoFormatText, DescriptionReadsBackAndOtherTextsDoNot) {
    const VideoFormat format = fmt(640, 480, 30);
    // A description reads "<pixel> <W>X<H>, <fps> fps" with a capital X, and parsing it gives back
    // an equal format.
    EXPECT_EQ(format.description(), QStringLiteral("YUYV 640X480, 30 fps"));
    EXPECT_EQ(ParseVideoFormat(format.description()), format);
    // A lower-case x, a zero width, a missing rate or trailing text each make parsing fail.
    for (const char* text : {"", "(Format auswählen)", "YUYV 640x480, 30 fps", "YUYV 0X480, 30 fps",
                             "YUYV 640X480", "YUYV 640X480, 30 fps trailing"})
        EXPECT_FALSE(ParseVideoFormat(QString::fromUtf8(text))) << text;
}

TEST(VideoMatching, DeviceAndInputByExactName) {
    const std::vector<VideoDevice> devices{{QStringLiteral("USB Camera"), {QStringLiteral("Video")}, {}},
                                           {QStringLiteral("Testbild"), {QStringLiteral("Video")}, {}}};
    // Device names match exactly: case and a trailing blank both count, and no match gives -1.
    EXPECT_EQ(FindVideoDevice(devices, QStringLiteral("Testbild")), 1);
    EXPECT_EQ(FindVideoDevice(devices, QStringLiteral("testbild")), -1);
    EXPECT_EQ(FindVideoDevice(devices, QStringLiteral("USB Camera ")), -1);
    EXPECT_EQ(FindVideoDevice({}, QString()), -1);
    // A stored input that is gone falls back to the first; a device without inputs has none.
    EXPECT_EQ(FindVideoInput(devices[0], QStringLiteral("Video")), 0);
    // An input that is no longer offered falls back to index 0.
    EXPECT_EQ(FindVideoInput(devices[0], QStringLiteral("Composite")), 0);
    EXPECT_EQ(FindVideoInput(VideoDevice{}, QStringLiteral("Video")), -1);
}

TEST(VideoMatching, StoredFormatOrTheNearest) {
    const std::vector<VideoFormat> formats{fmt(320, 240, 30), fmt(640, 480, 15), fmt(1280, 720, 30),
                                           fmt(640, 480, 30), fmt(800, 600, 25),  fmt(640, 360, 30),
                                           fmt(640, 480, 30, "MJPG")};
    struct Case {
        const char* stored;
        int expected;
        const char* why;
    };
    // The fallbacks are tried in turn. For NV12, indexes 3 and 6 tie on size and rate, and the
    // first wins. At 20 fps, 15 is 5 away, beating 30 at 10. 760x570 is 433,200 pixels: the 4:3
    // sizes give 800x600 at 480,000 as closest, index 4. 1920x1080 is 2,073,600 pixels: among 16:9
    // sizes, 1280x720 at 921,600 beats 640x360. 1024x600 is 614,400 pixels: 800x600 is 134,400
    // off, against 307,200 for both 640x480 and 1280x720.
    const Case cases[] = {
        {"YUYV 640X480, 30 fps", 3, "exact text"},
        {"MJPG 640X480, 30 fps", 6, "exact text picks the pixel format too"},
        {"NV12 640X480, 30 fps", 3, "same size and rate, other pixel format: the first of the best"},
        {"YUYV 640X480, 20 fps", 1, "same size: the closer frame rate (15 is 5 away, 30 is 10)"},
        {"YUYV 760X570, 30 fps", 4, "4:3 gone: the 4:3 with the closest pixel count"},
        {"YUYV 1920X1080, 30 fps", 2, "16:9 gone: the 16:9 closest in pixels, though a 4:3 is closer"},
        {"YUYV 1024X600, 30 fps", 4, "no format of that aspect: the closest pixel count"},
        {"(Format auswählen)", 0, "no description stored: the first format"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindVideoFormat(formats, QString::fromUtf8(c.stored)), c.expected) << c.why;
    EXPECT_EQ(FindVideoFormat({}, QStringLiteral("YUYV 640X480, 30 fps")), -1);
}

// A capture with no devices, so OpenStoredVideo must report NoDevice.
class NoCameras : public VideoCapture {
public:
    std::vector<VideoDevice> devices() override { return {}; }
    OpenedVideo open(const QString&, const VideoFormat&) override { return {}; }
};

TEST(TestPicture, ListsOneDeviceAndOpensTheStoredOrNearestFormat) {
    TestPictureCapture capture;
    const std::vector<VideoDevice> devices = capture.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name, QStringLiteral("Testbild"));
    EXPECT_EQ(devices[0].inputs, QStringList{QStringLiteral("Video")});
    EXPECT_GE(devices[0].formats.size(), 2u);

    OpenedVideo exact = OpenStoredVideo(capture, QStringLiteral("Testbild"), QStringLiteral("RGB32 320X240, 30 fps"));
    ASSERT_TRUE(exact.source);
    EXPECT_EQ(exact.source->format(), fmt(320, 240, 30, "RGB32"));
    // 1920x1080 is not offered, so the nearest test-picture format, 1280x720 RGB32 at 15 fps, is
    // opened.
    OpenedVideo nearest = OpenStoredVideo(capture, QStringLiteral("Testbild"), QStringLiteral("YUYV 1920X1080, 30 fps"));
    ASSERT_TRUE(nearest.source);
    EXPECT_EQ(nearest.source->format(), fmt(1280, 720, 15, "RGB32"));

    // A stored name that is absent while other devices exist gives NotConnected, unlike NoDevice
    // when the list is empty.
    OpenedVideo gone = OpenStoredVideo(capture, QStringLiteral("USB Camera"), QStringLiteral("RGB32 320X240, 30 fps"));
    EXPECT_FALSE(gone.source);
    EXPECT_EQ(gone.problem, VideoProblem::NotConnected);
    // With nothing stored, the first device opens in its first format.
    OpenedVideo first = OpenStoredVideo(capture, QString(), QString());
    ASSERT_TRUE(first.source) << "nothing stored: the first device";
    EXPECT_EQ(first.source->format(), TestPictureCapture::Formats().front());
    NoCameras none;
    OpenedVideo nothing = OpenStoredVideo(none, QStringLiteral("Testbild"), QString());
    EXPECT_FALSE(nothing.source);
    EXPECT_EQ(nothing.problem, VideoProblem::NoDevice);
}

TEST(TestPicture, DeliversMovingFramesUntilStoppedOrUnplugged) {
    TestPictureSource source(fmt(320, 240, 30, "RGB32"));
    // The spies record each emission, and wait() runs the event loop for up to 2000 ms until the
    // next one.
    QSignalSpy frames(&source, &FrameSource::frameReady);
    QSignalSpy failures(&source, &FrameSource::failed);
    source.start();
    ASSERT_TRUE(frames.wait(2000));
    ASSERT_TRUE(frames.wait(2000));
    const QImage first = frames.at(0).at(0).value<QImage>();
    EXPECT_EQ(first.size(), QSize(320, 240));
    EXPECT_NE(first, frames.at(1).at(0).value<QImage>()) << "the picture moves";
    // Picture depends only on the format and the frame number, so the same inputs give identical
    // images.
    EXPECT_EQ(TestPictureSource::Picture(source.format(), 7), TestPictureSource::Picture(source.format(), 7));

    // Unplugging twice reports failed only once and leaves the source stopped.
    source.unplug();
    source.unplug();
    EXPECT_EQ(failures.count(), 1);
    EXPECT_FALSE(source.running());
    const auto delivered = frames.count();
    // After unplugging, neither start() nor an explicit deliverFrame() produces another frame.
    source.start();
    source.deliverFrame();
    QTest::qWait(100);
    EXPECT_EQ(frames.count(), delivered) << "nothing after the device is gone";
}

TEST(SystemCameras, ListingAndOpeningAMissingDeviceNeverBlock) {
    // Whatever cameras this machine has, a device that is not there is refused at once.
    QtCameraCapture capture;
    const std::vector<VideoDevice> devices = capture.devices();
    for (const VideoDevice& d : devices) EXPECT_EQ(d.inputs, QStringList{QStringLiteral("Video")});
    // A missing device is refused at once with NotConnected, and every listed system camera offers
    // only the "Video" input.
    OpenedVideo opened = capture.open(QStringLiteral("no such camera \u2013 unplugged"), fmt(640, 480, 30));
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.problem, VideoProblem::NotConnected);
}

}  // namespace
}  // namespace rz
