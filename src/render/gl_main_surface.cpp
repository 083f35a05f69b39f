#include "render/gl_main_surface.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTouchEvent>
#include <QWheelEvent>

#include "render/render_surface.h"

namespace rz {

namespace {

enum PointerKind { kDown, kMove, kUp };

constexpr qint64 kNsPerSecond = 1'000'000'000;
constexpr int kWheelStep = 120;  // one notch of a mouse wheel, in eighths of a degree

}  // namespace

MainSurface::MainSurface(RenderSurface* surface, const MainSurfaceOptions& options)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), surface_(surface), options_(options), backend_(surface) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(options.sync ? 1 : 0);
    setFormat(format);
    if (surface_) surface_->setBackend(&backend_);
    backend_.setSkipUnchanged(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MainSurface::tick);
    setFps(options.maxFps ? kMaxFps : kDefaultFps);
    clock_.start();
}

MainSurface::~MainSurface() {
    timer_.stop();
    releaseGL();
    if (surface_ && surface_->backend() == &backend_) surface_->setBackend(nullptr);
}

void MainSurface::releaseGL() {
    if (!glReady_) return;
    makeCurrent();
    backend_.releaseGL();
    doneCurrent();
    glReady_ = false;
}

void MainSurface::showSurface() {
    if (options_.windowed) {
        resize(kLogicalWidth, kLogicalHeight);
        setPosition(0, 0);
        show();
    } else {
        // The whole screen even where no window manager honours the full-screen request (a
        // kiosk session, a virtual display): the geometry is set first, then full screen asked.
        if (QScreen* display = screen()) setGeometry(display->geometry());
        setFlag(Qt::FramelessWindowHint, true);
        showFullScreen();
    }
    requestActivate();
}

void MainSurface::setFps(int fps) {
    fps_ = fps <= 0 ? 1 : fps;
    timer_.setInterval(1000 / fps_);
}

void MainSurface::setTimerEnabled(bool on) {
    timerEnabled_ = on && !closed_;
    if (timerEnabled_) {
        lastTickNs_ = -1;
        timer_.start();
    } else {
        timer_.stop();
    }
}

void MainSurface::tick() {
    if (!timerEnabled_) return;
    if (activeOnly_ && QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    const qint64 now = clock_.nsecsElapsed();
    // The timer does not fire early, but a late tick may be followed by a short gap; keeping
    // a whole period between ticks holds the rate at FPS at most.
    const qint64 period = (1000 / fps_) * (kNsPerSecond / 1000);
    if (lastTickNs_ >= 0 && now - lastTickNs_ < period) return;
    lastTickNs_ = now;
    renderFrame();
}

bool MainSurface::renderFrame() {
    if (!glReady_ || !isExposed() || closed_) return false;
    makeCurrent();
    // A grab reads back what it draws, so it is always drawn.
    if (capture_) backend_.invalidateLastFrame();
    compose();
    if (capture_) {
        const int fullWidth = static_cast<int>(std::lround(width() * devicePixelRatio()));
        const int fullHeight = static_cast<int>(std::lround(height() * devicePixelRatio()));
        const QRect vp = captureArea_ == GrabArea::WholeWindow ? QRect(0, 0, fullWidth, fullHeight) : deviceViewport();
        QImage pixels(vp.width(), vp.height(), QImage::Format_RGBX8888);
        // OpenGL rows start at the bottom of the window.
        context()->functions()->glReadPixels(vp.x(), fullHeight - vp.y() - vp.height(), vp.width(), vp.height(),
                                             GL_RGBA, GL_UNSIGNED_BYTE, pixels.bits());
        QImage upright = pixels.mirrored().convertToFormat(QImage::Format_RGB32);
        if (captureArea_ == GrabArea::LogicalScreen && upright.size() != QSize(kLogicalWidth, kLogicalHeight)) {
            upright = upright.scaled(kLogicalWidth, kLogicalHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        *capture_ = upright;
    }
    // An unchanged frame was not drawn: the one on screen stays, and nothing is swapped.
    if (!backend_.frameSkipped()) context()->swapBuffers(this);

    ++frameCount_;
    const qint64 now = clock_.nsecsElapsed();
    const qint64 sinceSecond = now - secondStartNs_;
    if (sinceSecond >= kNsPerSecond) {
        // A pause of more than a second (inactive, disabled) leaves no previous second with ticks.
        frameRate_ = sinceSecond < 2 * kNsPerSecond ? ticksThisSecond_ : 0;
        ticksThisSecond_ = 0;
        secondStartNs_ = now;
    }
    ++ticksThisSecond_;
    return true;
}

QImage MainSurface::grabFrame(GrabArea area) {
    QImage image;
    capture_ = &image;
    captureArea_ = area;
    renderFrame();
    capture_ = nullptr;
    return image;
}

void MainSurface::initializeGL() {
    glReady_ = backend_.initializeGL();
    if (glReady_ && onInitialized) onInitialized();
}

void MainSurface::paintGL() {
    // An expose before the frame timer runs shows black: the frame code may rely on
    // everything being loaded only once the timer has been enabled.
    if (glReady_ && timerEnabled_) {
        // Exposed or resized: the whole frame is drawn, whether it changed or not.
        backend_.invalidateLastFrame();
        compose();
    } else {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
}

void MainSurface::compose() {
    backend_.beginFrame();  // clears the whole window, bars included
    const QRect vp = deviceViewport();
    const int fullHeight = static_cast<int>(std::lround(height() * devicePixelRatio()));
    context()->functions()->glViewport(vp.x(), fullHeight - vp.y() - vp.height(), vp.width(), vp.height());
    if (onFrame) onFrame();
    backend_.endFrame();
}

QSizeF MainSurface::viewSize() const {
    // The settings Screen.Width and Screen.Height set the projection; never below 800 x 600.
    const int w = surface_ ? surface_->ViewWidth : kLogicalWidth;
    const int h = surface_ ? surface_->ViewHeight : kLogicalHeight;
    return {static_cast<double>(std::max(w, kLogicalWidth)), static_cast<double>(std::max(h, kLogicalHeight))};
}

QRectF MainSurface::viewRect() const {
    const QSizeF view = viewSize();
    const double w = width();
    const double h = height();
    const double scale = std::min(w / view.width(), h / view.height());
    const double vw = view.width() * scale;
    const double vh = view.height() * scale;
    return {(w - vw) / 2.0, (h - vh) / 2.0, vw, vh};
}

QRectF MainSurface::logicalRect() const {
    // The 800 x 600 screen sits in the middle of the projected view.
    const QRectF v = viewRect();
    const QSizeF view = viewSize();
    const double scale = v.width() / view.width();
    const double lw = kLogicalWidth * scale;
    const double lh = kLogicalHeight * scale;
    return {v.left() + (v.width() - lw) / 2.0, v.top() + (v.height() - lh) / 2.0, lw, lh};
}

QRect MainSurface::deviceViewport() const {
    const QRectF r = viewRect();
    const double dpr = devicePixelRatio();
    const int left = static_cast<int>(std::lround(r.left() * dpr));
    const int top = static_cast<int>(std::lround(r.top() * dpr));
    const int right = static_cast<int>(std::lround(r.right() * dpr));
    const int bottom = static_cast<int>(std::lround(r.bottom() * dpr));
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

QPointF MainSurface::toLogical(const QPointF& windowPos) const {
    const QRectF r = logicalRect();
    if (r.width() <= 0 || r.height() <= 0) return windowPos;
    return {(windowPos.x() - r.left()) * kLogicalWidth / r.width(),
            (windowPos.y() - r.top()) * kLogicalHeight / r.height()};
}

void MainSurface::pointer(const QPointF& pos, int kind) {
    const QPointF p = toLogical(pos);
    const int x = static_cast<int>(std::floor(p.x()));
    const int y = static_cast<int>(std::floor(p.y()));
    // The letterbox bars are not part of the screen: a press there (and the drag it starts)
    // reaches nobody, and a drag from the screen does not follow the pointer into a bar.
    const bool inside = x >= 0 && y >= 0 && x < kLogicalWidth && y < kLogicalHeight;
    switch (kind) {
    case kDown:
        pressOutside_ = !inside;
        if (inside && onPointerDown) onPointerDown(x, y, Qt::LeftButton);
        break;
    case kMove:
        if (inside && !pressOutside_ && onPointerMove) onPointerMove(x, y);
        break;
    default:
        if (!pressOutside_ && onPointerUp) onPointerUp(std::clamp(x, 0, kLogicalWidth - 1), std::clamp(y, 0, kLogicalHeight - 1));
        pressOutside_ = false;
        break;
    }
}

void MainSurface::mousePressEvent(QMouseEvent* event) {
    pointer(event->position(), kDown);
    event->accept();
}

void MainSurface::mouseMoveEvent(QMouseEvent* event) {
    pointer(event->position(), kMove);
    event->accept();
}

void MainSurface::mouseReleaseEvent(QMouseEvent* event) {
    pointer(event->position(), kUp);
    event->accept();
}

void MainSurface::touchEvent(QTouchEvent* event) {
    // The first finger down is the pointer; further fingers are ignored until it lifts.
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (touchId_ < 0) {
                touchId_ = point.id();
                pointer(point.position(), kDown);
            }
            break;
        case QEventPoint::Updated:
            if (point.id() == touchId_) pointer(point.position(), kMove);
            break;
        case QEventPoint::Released:
            if (point.id() == touchId_) {
                touchId_ = -1;
                pointer(point.position(), kUp);
            }
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::TouchCancel) touchId_ = -1;
    event->accept();
}

void MainSurface::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touch pads send fractions of a notch; whole notches are steps.
    const QPointF p = toLogical(event->position());
    if (p.x() < 0 || p.y() < 0 || p.x() >= kLogicalWidth || p.y() >= kLogicalHeight) {
        event->accept();  // turned over a letterbox bar
        return;
    }
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / kWheelStep;
    wheelRemainder_ -= steps * kWheelStep;
    if (steps != 0 && onWheel) onWheel(steps);
    event->accept();
}

void MainSurface::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event->key(), event->modifiers());
    event->accept();
}

bool MainSurface::event(QEvent* event) {
    if (event->type() == QEvent::Close && !closed_) {
        closed_ = true;
        timerEnabled_ = false;
        timer_.stop();
        if (onClose) onClose();
    } else if (event->type() == QEvent::PlatformSurface &&
               static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        releaseGL();
    }
    return QOpenGLWindow::event(event);
}

}  // namespace rz
