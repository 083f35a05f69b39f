/*
 * Tests of MainSurface, the window that shows an 800 x 600 logical screen. They cover how the
 * screen is letterboxed into windows of other sizes, how mouse, touch, wheel and key input is
 * mapped to logical units, and how input landing in the bars is dropped. They also check frames
 * that change nothing being skipped, the frame timer, the constructor options and closing.
 * PointerLog records each callback as a string, so a case can compare the whole sequence it
 * received.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QEventLoop>
#include <QPointingDevice>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "gl_test_window.h"

namespace rz {
namespace {

using namespace rz::testing;

// The callbacks capture this, so the log must stay alive as long as the window can deliver events
// to it.
struct PointerLog {
    std::vector<std::string> events;
    void attach(MainSurface& w) {
        w.onPointerDown = [this](int x, int y, Qt::MouseButton b) {
            events.push_back("down " + std::to_string(x) + "," + std::to_string(y) +
                             (b == Qt::LeftButton ? " primary" : " other"));
        };
        w.onPointerMove = [this](int x, int y) { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
        w.onPointerUp = [this](int x, int y) { events.push_back("up " + std::to_string(x) + "," + std::to_string(y)); };
        w.onWheel = [this](int steps) { events.push_back("wheel " + std::to_string(steps)); };
        w.onKey = [this](int key, Qt::KeyboardModifiers mods) {
            events.push_back("key " + std::to_string(key) + (mods == (Qt::ControlModifier | Qt::AltModifier) ? " ctrl+alt" : ""));
        };
    }
};

TEST(MainSurfaceTest, LetterboxScalesTheLogicalScreenUniformlyBetweenBlackBars) {
    struct Case {
        int width, height;
        QRect screen;  // where the logical screen lies in the window
    };
    // Scale is min(width / 800, height / 600). For 1000 x 600 the scale is 1 and the 200 spare
    // columns become bars of 100 on each side. For 1000 x 900 the scale is 1.25, giving a 1000 x
    // 750 screen with bars of 75 above and below.
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1000, 600, {100, 0, 800, 600}},
        {1000, 900, {0, 75, 1000, 750}},
    };
    for (const Case& c : cases) {
        RenderSurface surface;
        auto window = openWindow(surface, c.width, c.height);
        ASSERT_NE(window, nullptr);
        Material m(&surface);
        // The background rectangle reaches past the logical screen (to 1000 x 650); the bars
        // stay black all the same.
        window->onFrame = [&] {
            GlBackend& gl = window->backend();
            gl.setBlending(false);
            // The white rectangle runs past the logical screen, so black bars prove that drawing
            // is clipped to the screen's area.
            gl.gradientRect({0, 0, 1000, 650}, 0xFFFFFF, 0xFFFFFF);
            gl.setBlending(true);
            SpriteDraw red;
            red.pattern = 0;
            red.x = 400;
            red.y = 300;
            gl.sprite(m.sheet, red);
        };
        // WholeWindow includes the bars at window size; the default grab is the logical screen at
        // 800 x 600.
        const QImage whole = window->grabFrame(MainSurface::GrabArea::WholeWindow);
        const QImage logical = window->grabFrame();
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        keep(whole, "letterbox_" + name);
        SCOPED_TRACE(name);
        ASSERT_EQ(whole.size(), QSize(c.width, c.height));
        ASSERT_EQ(logical.size(), QSize(800, 600));

        const QRect s = c.screen;
        // For 1000 x 600, midX is 100 + 400 = 500, the logical x 400 where the red pattern starts.
        const int midX = s.left() + s.width() / 2;
        const int midY = s.top() + s.height() / 2;
        EXPECT_TRUE(near(pixel(whole, s.left() + 1, s.top() + 1), kWhite));
        EXPECT_TRUE(near(pixel(whole, s.right() - 1, s.bottom() - 1), kWhite));
        if (s.left() > 0) {
            EXPECT_TRUE(near(pixel(whole, s.left() - 1, midY), kBlack));
            EXPECT_TRUE(near(pixel(whole, s.right() + 1, midY), kBlack));
        }
        if (s.top() > 0) {
            EXPECT_TRUE(near(pixel(whole, midX, s.top() - 1), kBlack));
            EXPECT_TRUE(near(pixel(whole, midX, s.bottom() + 1), kBlack));
        }
        // Logical (400, 300) is the screen's centre, whatever the scale.
        EXPECT_TRUE(near(pixel(whole, midX + 1, midY + 1), kRed)) << describe(pixel(whole, midX + 1, midY + 1));
        EXPECT_TRUE(near(pixel(logical, 401, 301), kRed, 40)) << describe(pixel(logical, 401, 301));
        EXPECT_TRUE(near(pixel(logical, 2, 2), kWhite));
    }
}

TEST(MainSurfaceTest, PointerWheelAndKeysArriveInLogicalUnits) {
    RenderSurface surface;
    auto window = openWindow(surface, 1000, 900);  // scale 1.25, bars of 75 above and below
    ASSERT_NE(window, nullptr);
    PointerLog log;
    log.attach(*window);

    // Logical coordinates are (window - bar) / 1.25. (500, 450) gives (400, 300), (125, 200) gives
    // (100, 100) and (0, 75) gives (0, 0).
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(500, 450));
    QTest::mouseMove(window.get(), QPoint(125, 200));
    QTest::mouseRelease(window.get(), Qt::RightButton, {}, QPoint(0, 75));
    // This press and its release in the upper bar produce no events at all.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(10, 10));  // on the upper bar
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(10, 10));

    // The touch device is created once and reused if the test runs again.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    QTest::touchEvent(window.get(), touchScreen).press(0, QPoint(250, 200));
    // Only touch point 0 drives the pointer. Point 1, pressed and released here, adds nothing to
    // the expected events.
    QTest::touchEvent(window.get(), touchScreen).move(0, QPoint(500, 450)).press(1, QPoint(900, 800));
    QTest::touchEvent(window.get(), touchScreen).release(0, QPoint(500, 450)).stationary(1);
    QTest::touchEvent(window.get(), touchScreen).release(1, QPoint(900, 800));

    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(500, 450), QPointF(500, 450), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &event);
    };
    // Two deltas of 60 add up to one step of 120 and give a single "wheel 1"; -240 gives two steps
    // down.
    wheel(60);
    wheel(60);
    wheel(-240);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);

    // QTest moves the pointer before each press and presses the modifier keys on their own;
    // those arrive too, but only the drag steps and the key itself matter here.
    const std::vector<std::string> expected = {
        "down 400,300 primary", "move 100,100", "up 0,0",
        "down 200,100 primary", "move 400,300", "up 400,300", "wheel 1",            "wheel -2",
        "key " + std::to_string(Qt::Key_D) + " ctrl+alt",
    };
    std::vector<std::string> seen;
    for (const std::string& e : log.events) {
        // A move is kept only right after a down, so the first drag step stays and hover moves are
        // dropped. Key events other than the expected one, such as the modifier presses, are
        // skipped.
        if (e.rfind("move", 0) == 0 && (seen.empty() || seen.back().rfind("down", 0) != 0)) continue;
        if (e.rfind("key", 0) == 0 && e != expected.back()) continue;
        seen.push_back(e);
    }
    EXPECT_EQ(seen, expected);
}

TEST(MainSurfaceTest, PressesDragsAndWheelTurnsInTheLetterboxBarsReachNobody) {
    RenderSurface surface;
    auto window = openWindow(surface, 1000, 600);  // scale 1, bars of 100 left and right
    ASSERT_NE(window, nullptr);
    PointerLog log;
    log.attach(*window);
    // A touch in the left bar at the height of the first machine row, and a drag from the
    // right bar into the screen.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(50, 15));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(50, 15));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(950, 300));
    QTest::mouseMove(window.get(), QPoint(500, 300));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(500, 300));
    QWheelEvent turn(QPointF(20, 300), QPointF(20, 300), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &turn);
    EXPECT_EQ(log.events, std::vector<std::string>{});
    // A press on the screen next to the bar still arrives, and a drag from it stops at the bar.
    log.events.clear();
    // Window x 100 is logical 0. The release at x 40 in the bar is reported clamped to the screen
    // edge, as "up 0,15".
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(100, 15));
    QTest::mouseMove(window.get(), QPoint(40, 15));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(40, 15));
    std::vector<std::string> seen;
    for (const std::string& e : log.events)
        if (e.rfind("move", 0) != 0) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0,15 primary", "up 0,15"}));
}

TEST(MainSurfaceTest, TheSettingsScreenSizeWidensTheViewAroundTheLogicalScreen) {
    RenderSurface surface;
    // With a view of 1000 x 750 in a window of 1000 x 750 the scale is 1, and the 800 x 600
    // logical screen sits centred at (100, 75).
    surface.ViewWidth = 1000;  // Screen.Width 1000, Screen.Height 750
    surface.ViewHeight = 750;
    auto window = openWindow(surface, 1000, 750);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->viewRect(), QRectF(0, 0, 1000, 750));
    EXPECT_EQ(window->logicalRect(), QRectF(100, 75, 800, 600));
    PointerLog log;
    log.attach(*window);
    // (500, 375) minus the (100, 75) offset is logical (400, 300). The press at (50, 40) lies
    // outside the logical rectangle and is not reported.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(500, 375));  // the middle
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(500, 375));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(50, 40));  // beside the logical screen
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(50, 40));
    std::vector<std::string> seen;
    for (const std::string& e : log.events)
        if (e.rfind("move", 0) != 0) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 400,300 primary", "up 400,300"}));
}

TEST(MainSurfaceTest, AFrameThatChangesNothingIsNeitherDrawnNorSwapped) {
    RenderSurface surface;
    auto window = openWindow(surface, 800, 600);
    ASSERT_NE(window, nullptr);
    Material m(&surface);
    float x = 400;
    window->onFrame = [&] {
        SpriteDraw red;
        red.pattern = 0;
        red.x = x;
        red.y = 300;
        window->backend().sprite(m.sheet, red);
    };
    ASSERT_TRUE(window->renderFrame());
    EXPECT_FALSE(window->backend().frameSkipped());
    // The same sprite at the same place produces the same vertices, so the second frame is
    // skipped.
    ASSERT_TRUE(window->renderFrame());
    EXPECT_TRUE(window->backend().frameSkipped()) << "the same frame again";
    x = 200;  // something moves: drawn again
    ASSERT_TRUE(window->renderFrame());
    EXPECT_FALSE(window->backend().frameSkipped());
    ASSERT_TRUE(window->renderFrame());
    EXPECT_TRUE(window->backend().frameSkipped());
    // A grab after skipped frames still reads the picture that is on screen.
    const QImage shot = window->grabFrame();
    EXPECT_TRUE(near(pixel(shot, 201, 301), kRed)) << describe(pixel(shot, 201, 301));
    EXPECT_TRUE(near(pixel(shot, 401, 301), kBlack)) << describe(pixel(shot, 401, 301));
    // A changed texture with the same vertices is drawn as well.
    ASSERT_TRUE(window->renderFrame());
    EXPECT_TRUE(window->backend().frameSkipped());
    // Only the texture is marked as changed here; the vertices stay the same.
    window->backend().textureChanged(&m.sheet);
    ASSERT_TRUE(window->renderFrame());
    EXPECT_FALSE(window->backend().frameSkipped());
}

TEST(MainSurfaceTest, FrameTimerCapsTheRateAndKeepsTickingInANestedLoop) {
    RenderSurface surface;
    auto window = openWindow(surface, 800, 600);
    ASSERT_NE(window, nullptr);
    int composed = 0;
    window->onFrame = [&] { ++composed; };
    window->setActiveOnly(false);
    // At 20 fps for 1.1 seconds, about 22 ticks are possible. The upper bound of 23 leaves room
    // for the extra exposes.
    window->setFps(20);
    window->setTimerEnabled(true);

    // A modal dialog's exec() is such a nested loop.
    QEventLoop modal;
    QTimer::singleShot(1100, &modal, &QEventLoop::quit);
    modal.exec();
    EXPECT_GE(composed, 2);
    EXPECT_LE(composed, 23);  // 20 per second at most, plus the exposes around showing
    EXPECT_LE(window->frameRate(), 21);

    // After the timer is switched off, 200 ms pass without a single composed frame.
    window->setTimerEnabled(false);
    const int stopped = composed;
    QTest::qWait(200);
    EXPECT_EQ(composed, stopped);
}

TEST(MainSurfaceTest, SwitchesSetRateAndPresentation) {
    ensureGuiApplication();
    RenderSurface surface;
    // These tests check the fps and swap interval each option set gives: 100 and 0 for the first,
    // 10000 and 1 for the second.
    MainSurface normal(&surface, {true, false, false});
    EXPECT_EQ(normal.fps(), 100);
    EXPECT_EQ(normal.format().swapInterval(), 0);
    MainSurface fast(&surface, {true, true, true});
    EXPECT_EQ(fast.fps(), 10000);
    EXPECT_EQ(fast.format().swapInterval(), 1);
    // setFps clamps zero and negative rates to 1.
    for (int fps : {0, -5}) {
        fast.setFps(fps);
        EXPECT_EQ(fast.fps(), 1);
    }
}

TEST(MainSurfaceTest, ClosingStopsTheTimerAndTellsTheOwner) {
    RenderSurface surface;
    auto window = openWindow(surface, 800, 600);
    ASSERT_NE(window, nullptr);
    int closes = 0;
    window->onClose = [&] { ++closes; };
    window->setActiveOnly(false);
    window->setTimerEnabled(true);
    // Closing calls onClose exactly once, stops the timer, and makes later renderFrame calls
    // return false.
    window->close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window->timerEnabled());
    EXPECT_FALSE(window->renderFrame());
}

}  // namespace
}  // namespace rz
