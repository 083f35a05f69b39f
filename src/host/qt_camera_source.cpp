/*
 * Wraps a Qt Multimedia camera as a FrameSource and lists the system's cameras for VideoCapture.
 * devices describes each video input with its distinct usable formats. open looks up an input by
 * description and a QCameraFormat whose Describe result equals the requested VideoFormat, then
 * builds a QtCameraSource for it. The source wires camera and sink through its session and hands
 * each valid frame on as an RGB32 QImage. A camera error or the device's disappearance becomes one
 * failed signal, after which frames are dropped and start does nothing.
 */
#include "host/qt_camera_source.h"

#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cmath>

namespace rz {

namespace {

// Every device reports this single input name.
QString InputName() { return QStringLiteral("Video"); }

}  // namespace

QtCameraSource::QtCameraSource(const QCameraDevice& device, const QCameraFormat& cameraFormat, VideoFormat format,
                               QObject* parent)
    : FrameSource(parent), device_(device), format_(std::move(format)), camera_(device),
      watcher_(new QMediaDevices(this)) {
    camera_.setCameraFormat(cameraFormat);
    session_.setCamera(&camera_);
    session_.setVideoSink(&sink_);
    // Frames arriving after a failure are dropped. Converting to RGB32 gives frameReady a single
    // pixel format whatever the camera delivers.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (failed_ || !frame.isValid()) return;
        const QImage image = frame.toImage();
        if (!image.isNull()) emit frameReady(image.convertToFormat(QImage::Format_RGB32));
    });
    connect(&camera_, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error != QCamera::NoError) fail(VideoProblem::Failed, text);
    });
    connect(watcher_, &QMediaDevices::videoInputsChanged, this, &QtCameraSource::inputsChanged);
}

QtCameraSource::~QtCameraSource() {
    // The camera is stopped and detached from the session before the members are destroyed.
    camera_.stop();
    session_.setVideoSink(nullptr);
    session_.setCamera(nullptr);
}

void QtCameraSource::start() {
    if (failed_) return;
    // Starting is asynchronous: a busy device answers through errorOccurred.
    camera_.start();
}

void QtCameraSource::stop() { camera_.stop(); }

void QtCameraSource::fail(VideoProblem problem, const QString& detail) {
    // The guard makes failed fire at most once, whether the trigger is a camera error or a
    // disconnection.
    if (failed_) return;
    failed_ = true;
    camera_.stop();
    emit failed(problem, detail);
}

void QtCameraSource::inputsChanged() {
    // Changes to the list that keep this device's id are ignored; only its absence counts as a
    // disconnection.
    for (const QCameraDevice& input : QMediaDevices::videoInputs())
        if (input.id() == device_.id()) return;
    fail(VideoProblem::Disconnected, {});
}

VideoFormat QtCameraCapture::Describe(const QCameraFormat& format) {
    VideoFormat described;
    QString name = QVideoFrameFormat::pixelFormatToString(format.pixelFormat());
    name.remove(QLatin1Char(' '));
    described.pixelFormat = name.isEmpty() ? QStringLiteral("Unknown") : name;
    described.width = format.resolution().width();
    described.height = format.resolution().height();
    // The highest frame rate is rounded to the nearest integer, for example 29.97 to 30.
    described.frameRate = static_cast<int>(std::lround(format.maxFrameRate()));
    return described;
}

std::vector<VideoDevice> QtCameraCapture::devices() {
    std::vector<VideoDevice> devices;
    for (const QCameraDevice& input : QMediaDevices::videoInputs()) {
        VideoDevice device{input.description(), {InputName()}, {}};
        for (const QCameraFormat& format : input.videoFormats()) {
            const VideoFormat described = Describe(format);
            bool listed = false;
            // Formats that describe alike, such as two rates that round to the same integer, are
            // listed once. Formats with zero width or height are skipped.
            for (const VideoFormat& f : device.formats) listed = listed || f == described;
            if (!listed && described.width > 0 && described.height > 0) device.formats.push_back(described);
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

OpenedVideo QtCameraCapture::open(const QString& deviceName, const VideoFormat& format) {
    for (const QCameraDevice& input : QMediaDevices::videoInputs()) {
        // The first input whose description matches is used.
        if (input.description() != deviceName) continue;
        for (const QCameraFormat& cameraFormat : input.videoFormats()) {
            if (Describe(cameraFormat) == format)
                return {std::make_unique<QtCameraSource>(input, cameraFormat, format), VideoProblem::Failed, {}};
        }
        // A matching device without the format gives NoFormat; no matching device gives
        // NotConnected.
        return {nullptr, VideoProblem::NoFormat, {}};
    }
    return {nullptr, VideoProblem::NotConnected, {}};
}

}  // namespace rz
