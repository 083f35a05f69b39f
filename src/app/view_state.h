#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/clock.h"

namespace rz {

// Fades step by 0.05 or 0.025 per frame; the sums of those steps in floating point miss 0 and 1
// by a hair, so a level that close counts as there (a fade of 1 by 0.025 takes 40 frames).
inline float SnapLevel(float level) {
    if (level > -1e-4f && level < 1e-4f) return 0.0f;
    if (level > 1 - 1e-4f && level < 1 + 1e-4f) return 1.0f;
    return level;
}

// Which view the main screen shows, besides tournament indices 0, 1, 2.
inline constexpr int kBestOfView = -1;
inline constexpr int kStartView = -2;

struct SideButton {
    bool active = false;
    int x = -42;
    int y = 0;
    int anim = 0;  // 0 still, 1 sliding in, 2 sliding out
    int kind = 0;  // 32, 64, 128, 256
    int icon = -1;
    int overlay = -1;
    int dx = 0, dy = 0;
    bool selected = false;
};

struct TabBarButton {
    bool active = false;
    int x = 0;
    int kind = 0;  // 2 program menu, 8 home, 16 best-of view
    int icon = 0;
};

struct MessageBox {
    bool active = false;
    int state = 0;  // 1 fading in, 2 showing, -1 fading out
    float level = 0;
    std::uint32_t endTick = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};

// Where a tree's boxes will stand, in tree units (the boxes' target positions).
struct TreeBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
    void Add(float x, float y, float width, float height);
};

struct DebugLine {
    int x1 = -10, y1 = 0, x2 = 0, y2 = 0;
};

// The state of the main screen that the frames are composed from: the shown view lives in
// the engine (`ShowGame`); everything else is here.
struct ViewState {
    // The tree area of the screen: below the machine rows, above the tab bar.
    static constexpr int kTreeBottom = 560;
    static constexpr int kTreeMargin = 4;
    // The camera sees the tree this far behind the screen plus the zoom level, from an eye
    // this far in front of it; at distance d one tree unit is 300 / d screen units.
    static constexpr float kTreeDepth = 300;
    static constexpr float kEyeDistance = 15;
    // The farthest zoom level Home uses to fit a large tree (the wheel stops at 200); the
    // tree stays well inside the camera's far plane.
    static constexpr float kMaxFitZoom = 600;

    bool ladderMode = false;
    float homeX = 0, homeY = 32;
    int treeTop = 36;     // the bottom of the last machine row
    bool fitPending = false;  // Home asked for the tree to be fitted into the tree area
    float targetX = 0, targetY = 32;
    float panX = 0, panY = 0;
    float zoom = 0;
    float cameraDistance = 300;

    bool transitionActive = false;
    bool fadingOut = false;
    float transitionLevel = 1;
    int transitionTarget = kStartView;

    std::array<SideButton, 5> sideButtons{};  // slots 1..4 are used
    std::array<TabBarButton, 5> tabBar{};     // slots 0..4, kinds placed in slots 1, 3, 4

    MessageBox message;

    bool delayedMenuPending = false;
    std::uint32_t delayedMenuDue = 0;
    int delayedMenuX = 0;

    bool debugMode = false;
    bool debugLinesVisible = false;
    DebugLine debugLines[2];

    // Starts the faded change to `target` (a tournament index, the best-of view or the start
    // view); the side buttons slide out.
    void SwitchView(int target);
    void SlideOutSideButtons();
    // Back to the home pan; the next frame fits the shown tree into the tree area.
    void Home() {
        targetX = homeX;
        targetY = homeY;
        fitPending = true;
    }
    // The tree area starts below the last of `machines` rows; the home pan puts the tree's
    // top there.
    void SetMachineRows(int machines);
    // Chooses the smallest zoom level at which the tree `bounds` fits into the tree area and
    // the pan that puts it there, at the top of the area and centred across it; at home pan
    // and no zoom when it fits as it is. A tree too large even for the farthest zoom keeps
    // its top left corner in view.
    void FitTree(const TreeBounds& bounds);
    // The screen scale of the tree at a zoom level, and a tree point's screen position.
    static float TreeScale(float zoom) { return 300.0f / (kTreeDepth + zoom + kEyeDistance); }
    static float TreeToScreen(float treeUnit, float pan, float centre, float zoom) {
        return centre + (treeUnit + pan - centre) * TreeScale(zoom);
    }
    void ZoomOut();
    void ZoomIn();
    static float CameraDistanceFor(float zoom);
    // The fading message box: `width` wide, centred, from Y 450 to 500, for eight seconds.
    void ShowMessage(const std::string& text, int width, std::uint32_t nowTick);
    // Lays out the tab-bar buttons from the `Buttons` setting.
    void LayoutTabBar(std::uint16_t buttons);
    // X where the tournament tabs start: after the last active tab-bar button.
    int TabStart() const;
    // Fills the four side buttons of the best-of view, sliding in.
    void FillSideButtons();
};

}  // namespace rz
