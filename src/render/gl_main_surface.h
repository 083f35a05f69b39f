#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWindow>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include "render/gl_backend.h"

namespace rz {

class RenderSurface;

// The command-line switches that shape the main surface.
struct MainSurfaceOptions {
    bool windowed = false;  // "-WINDOW"
    bool maxFps = false;    // "-MAXFPS"
    bool sync = false;      // "-SYNC": present with every vertical retrace
};

// The main window's drawing surface: an OpenGL window that shows the 800 x 600 logical screen,
// full screen (scaled uniformly to fit and centred between black bars, the monitor's mode left
// alone) or in an 800 x 600 window. It owns the OpenGL back end and the frame timer
// (`C3DTimer`), and hands pointer, wheel and key input on in logical screen units.
class MainSurface : public QOpenGLWindow {
    Q_OBJECT
public:
    static constexpr int kLogicalWidth = 800;
    static constexpr int kLogicalHeight = 600;
    static constexpr int kDefaultFps = 100;
    static constexpr int kMaxFps = 10000;

    explicit MainSurface(RenderSurface* surface, const MainSurfaceOptions& options = {});
    ~MainSurface() override;

    // Shows the window full screen, or with an 800 x 600 client area when windowed.
    void showSurface();

    RenderSurface* surface() const { return surface_; }
    GlBackend& backend() { return backend_; }

    // The frame timer: at most FPS ticks per second (FPS <= 0 counts as 1), each composing and
    // presenting one frame; with ActiveOnly only while the application is the active one. It
    // runs from the event loop, so it keeps ticking while a modal dialog is open.
    void setFps(int fps);
    int fps() const { return fps_; }
    void setTimerEnabled(bool on);
    bool timerEnabled() const { return timerEnabled_; }
    void setActiveOnly(bool on) { activeOnly_ = on; }
    bool activeOnly() const { return activeOnly_; }
    // Ticks during the previous full second.
    int frameRate() const { return frameRate_; }
    long frameCount() const { return frameCount_; }

    // Composes and presents one frame now; false when the window cannot draw (not shown yet).
    bool renderFrame();
    enum class GrabArea { LogicalScreen, WholeWindow };
    // Composes and presents one frame and returns it as drawn: the logical screen scaled to
    // kLogicalWidth x kLogicalHeight, or the whole window with its bars in device pixels. A
    // null image when the window cannot draw.
    QImage grabFrame(GrabArea area = GrabArea::LogicalScreen);

    // Where the projected view (the settings' Screen.Width x Screen.Height, at least 800 x 600)
    // lies in the window, scaled uniformly and centred, in device-independent window pixels.
    QRectF viewRect() const;
    QSizeF viewSize() const;
    // Where the logical screen lies in the window, in device-independent window pixels.
    QRectF logicalRect() const;
    // A window position mapped to logical screen units (outside the screen for the bars).
    QPointF toLogical(const QPointF& windowPos) const;

    // Input in logical screen units. Every mouse button and a touch act as the primary button,
    // so `button` is always Qt::LeftButton. Wheel steps: positive away from the user.
    std::function<void(int x, int y, Qt::MouseButton button)> onPointerDown;
    std::function<void(int x, int y)> onPointerMove;
    std::function<void(int x, int y)> onPointerUp;
    std::function<void(int steps)> onWheel;
    std::function<void(int qtKey, Qt::KeyboardModifiers modifiers)> onKey;
    // Composes one frame; the back end is between beginFrame and endFrame.
    std::function<void()> onFrame;
    // The window was closed (the frame timer has stopped).
    std::function<void()> onClose;
    // The OpenGL context exists (sheets and fonts may be drawn from now on).
    std::function<void()> onInitialized;

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    void tick();
    void compose();
    QRect deviceViewport() const;
    void pointer(const QPointF& pos, int kind);
    void releaseGL();

    RenderSurface* surface_;
    MainSurfaceOptions options_;
    GlBackend backend_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTickNs_ = -1;
    qint64 secondStartNs_ = 0;
    int ticksThisSecond_ = 0;
    int frameRate_ = 0;
    long frameCount_ = 0;
    int fps_ = kDefaultFps;
    bool timerEnabled_ = false;
    bool activeOnly_ = true;
    bool glReady_ = false;
    bool closed_ = false;
    int wheelRemainder_ = 0;
    int touchId_ = -1;
    bool pressOutside_ = false;  // the current press began in a letterbox bar
    QImage* capture_ = nullptr;
    GrabArea captureArea_ = GrabArea::LogicalScreen;
};

// The frame timer (`TC3DTimer`) lives in the main surface: setFps, setTimerEnabled, setActiveOnly.

}  // namespace rz
