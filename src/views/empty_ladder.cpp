#include "views/empty_ladder.h"

#include <cmath>

#include "render/render_surface.h"

namespace rz {

namespace {

constexpr int kRows = 4;
constexpr float kCellWidth = 150;
constexpr float kCellHeight = 30;
constexpr float kGap = 10;

}  // namespace

void DrawEmptyLadder(RenderSurface& surface, std::string_view heading, float fade, float panY) {
    surface.setView(ViewMode::ScreenDeep);
    if (surface.SheetCount() < 1 || surface.FontCount() < 2 || !std::isfinite(panY)) return;
    // On the screen, not in the tree: the zoom's depth must not push it past the far plane.
    const float sheetZ = surface.Sheet(0).ZAxis, fontZ = surface.Font(1).ZAxis;
    surface.Sheet(0).ZAxis = 0;
    surface.Font(1).ZAxis = 1;
    const float top = 70 + panY;
    BitmapFont& title = surface.Font(1);
    title.SetColor(1, 1, 1, fade);
    title.TextOut(heading, 2, 400, top);
    // The cells as the row frames of the statistics ranking draw them, dimmed: places waiting
    // for players.
    SpriteSheet& sheet = surface.Sheet(0);
    sheet.SetColor(1, 1, 1, 0.35f * fade);
    for (int row = 0; row < kRows; ++row) {
        const int cells = row + 1;
        const float width = static_cast<float>(cells) * kCellWidth + static_cast<float>(cells - 1) * kGap;
        float x = 400 - width / 2;
        const float y = top + 50 + static_cast<float>(row) * (kCellHeight + kGap);
        for (int c = 0; c < cells; ++c, x += kCellWidth + kGap) {
            sheet.Draw(22, x, y);
            sheet.DrawScaled(23, x + 50, y, 1.5f, 1);
            sheet.Draw(24, x + kCellWidth - 50, y);
        }
    }
    surface.Sheet(0).ZAxis = sheetZ;
    surface.Font(1).ZAxis = fontZ;
}

}  // namespace rz
