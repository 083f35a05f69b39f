/*
 * Draws a test picture that depends only on the format and the frame number, and emits it on a
 * precise timer at the format's frame rate. unplug latches gone_, after which start and
 * deliverFrame do nothing. TestPictureCapture offers one device with fixed formats and opens a
 * TestPictureSource when that device's name is asked for.
 */
#include "host/test_picture_source.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace rz {

TestPictureSource::TestPictureSource(VideoFormat format, QObject* parent)
    : FrameSource(parent), format_(std::move(format)) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TestPictureSource::deliverFrame);
}

void TestPictureSource::start() {
    if (gone_) return;
    // The interval is in whole milliseconds: 30 fps gives 33 ms. A rate of 0 or below is taken as
    // 1, so one frame a second.
    timer_.start(1000 / std::max(format_.frameRate, 1));
    // The first frame comes at once, as a camera that is already running would send it.
    QTimer::singleShot(0, this, &TestPictureSource::deliverFrame);
}

void TestPictureSource::stop() { timer_.stop(); }

QImage TestPictureSource::Picture(const VideoFormat& format, int n) {
    // A zero or negative size still gives a 1 x 1 picture to paint on.
    QImage picture(std::max(format.width, 1), std::max(format.height, 1), QImage::Format_RGB32);
    static const std::array<QColor, 7> bars{QColor(192, 192, 192), QColor(192, 192, 0), QColor(0, 192, 192),
                                            QColor(0, 192, 0),     QColor(192, 0, 192), QColor(192, 0, 0),
                                            QColor(0, 0, 192)};
    QPainter painter(&picture);
    const int w = picture.width();
    const int h = picture.height();
    // Bar i spans from i*w/7 to (i+1)*w/7, so integer rounding leaves no gaps. At w=640 the edges
    // are 0, 91, 182, …, and the last bar ends exactly at 640.
    for (int i = 0; i < 7; ++i) painter.fillRect(i * w / 7, 0, (i + 1) * w / 7 - i * w / 7, h, bars[i]);
    // The ball crosses the picture once every two seconds at 30 frames a second.
    const int radius = std::max(h / 8, 2);
    const int period = 60;
    const int step = n % (2 * period);
    // along climbs from 0 to 60 and falls back over 120 frames. At 640 x 480 (radius 60), frames
    // 30 and 90 both put the centre at 60 + 520*30/60 = 320.
    const int along = step < period ? step : 2 * period - step;
    const int x = radius + (w - 2 * radius) * along / period;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(x, h / 2), radius, radius);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(std::max(h / 12, 8));
    painter.setFont(font);
    painter.drawText(QRect(0, h - h / 6, w, h / 6), Qt::AlignCenter, QString::number(n));
    return picture;
}

void TestPictureSource::deliverFrame() {
    if (gone_) return;
    emit frameReady(Picture(format_, frame_++));
}

void TestPictureSource::unplug() {
    if (gone_) return;
    gone_ = true;
    timer_.stop();
    emit failed(VideoProblem::Disconnected, {});
}

std::vector<VideoFormat> TestPictureCapture::Formats() {
    return {{QStringLiteral("RGB32"), 640, 480, 30},
            {QStringLiteral("RGB32"), 320, 240, 30},
            {QStringLiteral("RGB32"), 1280, 720, 15},
            {QStringLiteral("RGB32"), 800, 600, 25}};
}

std::vector<VideoDevice> TestPictureCapture::devices() {
    return {VideoDevice{DeviceName(), {QStringLiteral("Video")}, Formats()}};
}

OpenedVideo TestPictureCapture::open(const QString& deviceName, const VideoFormat& format) {
    // Any other name gives no source and NotConnected.
    if (deviceName != DeviceName()) return {nullptr, VideoProblem::NotConnected, {}};
    return {std::make_unique<TestPictureSource>(format), VideoProblem::Failed, {}};
}

}  // namespace rz
