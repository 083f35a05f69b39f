/*
 * Computes the main screen's view state. FitTree turns a tree's TreeBounds into a zoom level and
 * pan inside the area that SetMachineRows puts below the machine rows, and each zoom change
 * recomputes cameraDistance through CameraDistanceFor so the two stay in step. The other methods
 * start the fade to a view and place the message box, tab bar and side buttons on the 800-wide
 * screen.
 */
#include "app/view_state.h"

#include <algorithm>

namespace rz {

// The first box sets all edges and later ones widen them: Add(10, 20, 100, 50) then Add(-5, 40,
// 30, 10) gives left -5, top 20, right 110, bottom 70.
void TreeBounds::Add(float x, float y, float width, float height) {
    if (empty) {
        left = x;
        top = y;
        right = x + width;
        bottom = y + height;
        empty = false;
        return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + width);
    bottom = std::max(bottom, y + height);
}

void ViewState::SetMachineRows(int machines) {
    // At least one row is counted: 3 machines give 108, and none gives 36.
    treeTop = 36 * std::max(machines, 1);
    homeY = static_cast<float>(treeTop);
}

void ViewState::FitTree(const TreeBounds& bounds) {
    fitPending = false;
    if (bounds.empty) return;
    const float areaLeft = static_cast<float>(kTreeMargin);
    const float areaTop = static_cast<float>(treeTop + kTreeMargin);
    const float areaRight = 800.0f - static_cast<float>(kTreeMargin);
    const float areaBottom = static_cast<float>(kTreeBottom - kTreeMargin);
    const auto fits = [&](float z, float atX, float atY) {
        return TreeToScreen(bounds.left, atX, 400, z) >= areaLeft && TreeToScreen(bounds.top, atY, 300, z) >= areaTop &&
               TreeToScreen(bounds.right, atX, 400, z) <= areaRight &&
               TreeToScreen(bounds.bottom, atY, 300, z) <= areaBottom;
    };
    if (fits(0, homeX, homeY)) {
        zoom = 0;
    } else {
        // The first zoom level at which the whole tree fits.
        float z = 0;
        // Only the scaled size is tested, in steps of 10, and z ends at 600 when nothing smaller
        // fits. A tree 1000 wide fails at 60 (scale 0.8, 800 > 792) and fits at 70.
        for (; z < kMaxFitZoom; z += 10) {
            const float s = TreeScale(z);
            if ((bounds.right - bounds.left) * s <= areaRight - areaLeft &&
                (bounds.bottom - bounds.top) * s <= areaBottom - areaTop)
                break;
        }
        zoom = z;
        const float s = TreeScale(z);
        // Centred across the area when narrower than it, at the top of the area.
        const float spare = std::max(0.0f, (areaRight - areaLeft) - (bounds.right - bounds.left) * s);
        // Solves TreeToScreen(bounds.left, targetX, 400, z) = areaLeft + spare / 2 for the pan;
        // targetY likewise puts the top on areaTop.
        targetX = (areaLeft + spare / 2 - 400) / s + 400 - bounds.left;
        targetY = (areaTop - 300) / s + 300 - bounds.top;
    }
    cameraDistance = CameraDistanceFor(zoom);
}

void ViewState::SlideOutSideButtons() {
    for (auto& b : sideButtons)
        if (b.active) b.anim = 2;
}

void ViewState::SwitchView(int target) {
    transitionLevel = 1.0f;
    fadingOut = true;
    transitionTarget = target;
    transitionActive = true;
    for (auto& b : sideButtons) b.anim = 2;
}

float ViewState::CameraDistanceFor(float z) {
    // 0..50 gives 300 down to 250, and 60..200 gives 250 down to 180; other values, such as 55,
    // give 300.
    if (z >= 0 && z <= 50) return 300 - z;
    if (z >= 60 && z <= 200) return 280 - z / 2;
    // Only Home's fitting goes beyond 200: there presses map onto the tree as it is drawn.
    if (z > 200 && z <= kMaxFitZoom) return 300 * TreeScale(z);
    return 300;
}

void ViewState::ZoomOut() {
    // A fitted level above 200 is kept here, and ZoomIn steps down from it.
    if (zoom < 200) zoom += 10;
    cameraDistance = CameraDistanceFor(zoom);
}

void ViewState::ZoomIn() {
    if (zoom > 0) zoom -= 10;
    cameraDistance = CameraDistanceFor(zoom);
}

void ViewState::ShowMessage(const std::string& text, int width, std::uint32_t nowTick) {
    message.state = 1;
    message.level = 0;
    message.endTick = nowTick + 8000;
    message.left = (800 - width) / 2;
    message.top = 450;
    message.right = message.left + width;
    message.bottom = 500;
    message.text = text;
    message.active = true;
}

void ViewState::LayoutTabBar(std::uint16_t buttons) {
    // Cleared first so that a slot whose bit is unset stays inactive; each set bit takes the next
    // 55 pixels, so bits 2 and 16 put slot 1 at x 0 and slot 4 at x 55.
    tabBar = {};
    int x = 0;
    struct Place {
        std::uint16_t bit;
        std::size_t slot;
        int kind;
        int icon;
    };
    for (const Place& p : {Place{2, 1, 2, 20}, Place{8, 3, 8, 17}, Place{16, 4, 16, 21}}) {
        if (!(buttons & p.bit)) continue;
        tabBar[p.slot] = {true, x, p.kind, p.icon};
        x += 55;
    }
}

int ViewState::TabStart() const {
    // Slots fill left to right, so the last active one ends the bar: that example gives 110, and
    // no button gives 0.
    for (std::size_t i = tabBar.size(); i-- > 0;)
        if (tabBar[i].active) return tabBar[i].x + 55;
    return 0;
}

void ViewState::FillSideButtons() {
    struct Fill {
        int y, kind, icon, overlay, dx, dy;
    };
    static constexpr Fill kFill[4] = {
        {290, 32, 32, 33, 9, 16}, {345, 64, 31, 33, 9, 16}, {400, 128, 32, -1, 9, 19}, {455, 256, 31, -1, 9, 19}};
    for (std::size_t i = 0; i < 4; ++i) {
        SideButton& b = sideButtons[i + 1];
        const Fill& f = kFill[i];
        b.active = true;
        // Each starts at x -42 with anim 1 (sliding in); the rows stand 55 apart from Y 290.
        b.x = -42;
        b.y = f.y;
        b.anim = 1;
        b.kind = f.kind;
        b.icon = f.icon;
        b.overlay = f.overlay;
        b.dx = f.dx;
        b.dy = f.dy;
    }
}

}  // namespace rz
