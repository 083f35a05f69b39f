#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include "host/video_capture.h"

class QMediaDevices;

namespace rz {

// One system camera through Qt Multimedia: the camera runs in its own session and hands its
// frames to a video sink; frames arrive as QImages. A camera error, or the device leaving the
// system's list of video inputs, is reported once through failed.
class QtCameraSource : public FrameSource {
    Q_OBJECT
public:
    QtCameraSource(const QCameraDevice& device, const QCameraFormat& cameraFormat, VideoFormat format,
                   QObject* parent = nullptr);
    ~QtCameraSource() override;

    void start() override;
    void stop() override;
    VideoFormat format() const override { return format_; }

private:
    void fail(VideoProblem problem, const QString& detail);
    void inputsChanged();

    QCameraDevice device_;
    VideoFormat format_;
    // The session goes first, before the camera and sink it connects.
    QVideoSink sink_;
    QCamera camera_;
    QMediaCaptureSession session_;
    QMediaDevices* watcher_;
    bool failed_ = false;
};

// The system's cameras: each video input is one device with one input, "Video", and the
// formats it reports (one per pixel format, size and highest frame rate).
class QtCameraCapture : public VideoCapture {
public:
    std::vector<VideoDevice> devices() override;
    OpenedVideo open(const QString& deviceName, const VideoFormat& format) override;

    static VideoFormat Describe(const QCameraFormat& format);
};

}  // namespace rz
