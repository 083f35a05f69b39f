/*
 * Turns a stored device name and format text into an opened frame source. OpenStoredVideo lists
 * the capture's devices and picks one by name. It then picks a format by exact description or,
 * failing that, the closest parsed match, and asks the capture to open it. description and
 * ParseVideoFormat share one text form, so a stored format can be matched back.
 */
#include "host/video_capture.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "host/qt_camera_source.h"
#include "host/test_picture_source.h"

namespace rz {

QString VideoFormat::description() const {
    return QStringLiteral("%1 %2X%3, %4 fps").arg(pixelFormat).arg(width).arg(height).arg(frameRate);
}

std::optional<VideoFormat> ParseVideoFormat(const QString& description) {
    // Accepts exactly the form description() writes, e.g. "RGB32 640X480, 30 fps"; fields with
    // more digits than the limits do not match.
    static const QRegularExpression pattern(QStringLiteral("^(\\S+) (\\d{1,5})X(\\d{1,5}), (\\d{1,4}) fps$"));
    const QRegularExpressionMatch match = pattern.match(description);
    if (!match.hasMatch()) return std::nullopt;
    VideoFormat format;
    format.pixelFormat = match.captured(1);
    format.width = match.captured(2).toInt();
    format.height = match.captured(3).toInt();
    format.frameRate = match.captured(4).toInt();
    // A zero width or height is refused; a frame rate of 0 is accepted.
    if (format.width <= 0 || format.height <= 0) return std::nullopt;
    return format;
}

int FindVideoDevice(const std::vector<VideoDevice>& devices, const QString& name) {
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name) return static_cast<int>(i);
    return -1;
}

int FindVideoInput(const VideoDevice& device, const QString& input) {
    if (device.inputs.isEmpty()) return -1;
    const auto index = device.inputs.indexOf(input);
    // An input not in the list falls back to the first one; only a device without inputs gives -1.
    return index >= 0 ? static_cast<int>(index) : 0;
}

int FindVideoFormat(const std::vector<VideoFormat>& formats, const QString& stored) {
    if (formats.empty()) return -1;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].description() == stored) return static_cast<int>(i);
    const std::optional<VideoFormat> wanted = ParseVideoFormat(stored);
    // Text that does not parse falls back to the first format.
    if (!wanted) return 0;
    const auto pixels = [](const VideoFormat& f) { return std::int64_t{f.width} * f.height; };
    // Same aspect: width and height in the same ratio, compared without rounding.
    const auto sameAspect = [&](const VideoFormat& f) {
        return std::int64_t{f.width} * wanted->height == std::int64_t{wanted->width} * f.height;
    };
    int best = -1;
    // Keys compare as tuples: same aspect first, then the smaller pixel-count difference, then the
    // closer frame rate. On a tie the earlier format is kept. For 1024X768 at 30 fps among
    // 640X480/30, 320X240/30, 1280X720/15 and 800X600/25, 800X600 wins: it differs by 306432
    // pixels, against 479232 for 640X480.
    std::tuple<int, std::int64_t, int> bestKey{};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const VideoFormat& f = formats[i];
        const std::tuple<int, std::int64_t, int> key{sameAspect(f) ? 0 : 1, std::llabs(pixels(f) - pixels(*wanted)),
                                                     std::abs(f.frameRate - wanted->frameRate)};
        if (best < 0 || key < bestKey) {
            best = static_cast<int>(i);
            bestKey = key;
        }
    }
    return best;
}

std::unique_ptr<VideoCapture> CreateVideoCapture() {
    if (qEnvironmentVariable("RIZAZIVE_TEST_CAMERA") == QLatin1String("1"))
        return std::make_unique<TestPictureCapture>();
    return std::make_unique<QtCameraCapture>();
}

OpenedVideo OpenStoredVideo(VideoCapture& capture, const QString& device, const QString& format) {
    const std::vector<VideoDevice> devices = capture.devices();
    if (devices.empty()) return {nullptr, VideoProblem::NoDevice, {}};
    // An empty stored name takes the first device; a name not among the devices gives
    // NotConnected.
    const int d = device.isEmpty() ? 0 : FindVideoDevice(devices, device);
    if (d < 0) return {nullptr, VideoProblem::NotConnected, {}};
    const VideoDevice& chosen = devices[static_cast<std::size_t>(d)];
    const int f = FindVideoFormat(chosen.formats, format);
    if (f < 0) return {nullptr, VideoProblem::NoFormat, {}};
    return capture.open(chosen.name, chosen.formats[static_cast<std::size_t>(f)]);
}

}  // namespace rz
