#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace rz {

// One picture format a capture device offers. Its description text is what the settings
// store as vidFormat and what the video page and the camera dialog show:
// "<pixel format> <width>X<height>, <frame rate> fps", e.g. "YUYV 640X480, 30 fps".
struct VideoFormat {
    QString pixelFormat;
    int width = 0;
    int height = 0;
    int frameRate = 0;  // frames per second, rounded

    QString description() const;
    bool operator==(const VideoFormat&) const = default;
};

// Reads a description text back; nothing when the text is not one.
std::optional<VideoFormat> ParseVideoFormat(const QString& description);

// A capture device by its name, with its inputs (one, named "Video") and its formats.
struct VideoDevice {
    QString name;
    QStringList inputs;
    std::vector<VideoFormat> formats;
};

// The index of the device with exactly this name; -1 when none has it.
int FindVideoDevice(const std::vector<VideoDevice>& devices, const QString& name);
// The index of the input with exactly this name, else the first input; -1 when there is none.
int FindVideoInput(const VideoDevice& device, const QString& input);
// The index of the format whose description equals the stored text. When it is gone, the
// nearest one: the same aspect ratio first, then the pixel count closest to the stored one,
// then the frame rate closest to it, then the earlier in the list. -1 when the device has no
// format; the nearest is also taken for a text that is no description (the first format of
// the device's listed order wins then).
int FindVideoFormat(const std::vector<VideoFormat>& formats, const QString& stored);

// Why a device gives no picture. The dialogs word each kind in the operator's language; a
// failure the system reports in its own words comes as Failed with those words as detail.
enum class VideoProblem { NoDevice, NotConnected, NoFormat, Disconnected, Failed };

// Delivers the frames of one opened device. start() returns at once: frames arrive later
// through frameReady; a device that fails (busy, unplugged, stopped by the system) reports it
// once through failed and delivers nothing more.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FrameSource() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual VideoFormat format() const = 0;

signals:
    void frameReady(const QImage& frame);
    void failed(rz::VideoProblem problem, const QString& detail);
};

// An opened device, or why it could not be opened.
struct OpenedVideo {
    std::unique_ptr<FrameSource> source;
    VideoProblem problem = VideoProblem::Failed;  // meaningless when source is set
    QString detail;                               // the system's words, for Failed
};

// The capture platform: lists the devices and opens one. Neither blocks for long: a device
// that cannot be used reports it through OpenedVideo::problem or FrameSource::failed.
class VideoCapture {
public:
    virtual ~VideoCapture() = default;
    virtual std::vector<VideoDevice> devices() = 0;
    virtual OpenedVideo open(const QString& deviceName, const VideoFormat& format) = 0;
};

// The program's capture platform: the moving test picture when the environment variable
// RIZAZIVE_TEST_CAMERA is "1", else the system's cameras through Qt Multimedia.
std::unique_ptr<VideoCapture> CreateVideoCapture();

// Opens the stored choice: the device by its exact name, the stored format or the nearest;
// with no device name stored, the first device.
OpenedVideo OpenStoredVideo(VideoCapture& capture, const QString& device, const QString& format);

}  // namespace rz
