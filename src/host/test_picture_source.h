#pragma once

#include <QTimer>

#include <vector>

#include "host/video_capture.h"

namespace rz {

// A frame source of our own: a moving test picture (colour bars, a ball crossing them and the
// frame number), at the format's size and frame rate. It serves machines without a camera,
// the tests and the benchmark. unplug() makes it fail as a camera pulled out would.
class TestPictureSource : public FrameSource {
    Q_OBJECT
public:
    explicit TestPictureSource(VideoFormat format, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    VideoFormat format() const override { return format_; }

    // The picture of frame n, the same for the same n.
    static QImage Picture(const VideoFormat& format, int n);
    // Delivers the next frame at once (the timer does so at the frame rate).
    void deliverFrame();
    // The device is gone: one failed signal, no frames after it.
    void unplug();
    bool running() const { return timer_.isActive(); }

private:
    VideoFormat format_;
    QTimer timer_;
    int frame_ = 0;
    bool gone_ = false;
};

// The capture platform with one device, "Testbild", and a few formats.
class TestPictureCapture : public VideoCapture {
public:
    static QString DeviceName() { return QStringLiteral("Testbild"); }
    static std::vector<VideoFormat> Formats();

    std::vector<VideoDevice> devices() override;
    OpenedVideo open(const QString& deviceName, const VideoFormat& format) override;
};

}  // namespace rz
