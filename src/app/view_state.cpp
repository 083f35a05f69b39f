#include "app/view_state.h"

namespace rz {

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
    if (z >= 0 && z <= 50) return 300 - z;
    if (z >= 60 && z <= 200) return 280 - z / 2;
    return 300;
}

void ViewState::ZoomOut() {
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
