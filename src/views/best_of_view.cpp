#include "views/best_of_view.h"

#include <charconv>
#include <string_view>

#include "engine/best_of.h"
#include "render/render_surface.h"

namespace rz {

void DrawBestCell(RenderSurface& surface, const TTopPlayerItem& item, float panX, float panY, float fade) {
    // Font slot 3 draws the badge digits, so four fonts are needed.
    if (surface.SheetCount() < 1 || surface.FontCount() < 4) return;
    // With Alpha 0.5 and fade 0.8, t is 0.4 and the cell's background alpha is 0.32.
    const float x = item.X + panX, y = item.Y + panY, t = item.Alpha * fade;
    SpriteSheet& sheet = surface.Sheet(0);
    BitmapFont& font = surface.Font(0);
    sheet.SetColor(1, 1, 1, 0.8f * t);
    sheet.Draw(2, x, y);
    switch (item.State) {
        case bsChallengeable: font.SetColor(1, 0, 1, t); break;
        case bsSelected: font.SetColor(1, 1, 0, t); break;
        default: font.SetColor(1, 1, 1, t); break;
    }
    font.TextOut(item.Player.Name, 2, x + 100, y + 30);
    font.SetColor(0.5f, 0.5f, 0.5f, 0.3f * t);
    font.TextOut(item.Player.LastGameText, 2, x + 100, y + 46);
    if (item.Player.ChallengeCount > 0) {
        sheet.SetColor(1, 0, 0, t);
        sheet.Draw(25, x + 160, y + 42);
        char digits[12];
        // to_chars writes no terminator, so the text's length comes from the returned end pointer.
        const auto end = std::to_chars(digits, digits + sizeof digits, item.Player.ChallengeCount).ptr;
        BitmapFont& small = surface.Font(3);
        small.SetColor(1, 1, 1, t);
        small.TextOut(std::string_view(digits, static_cast<std::size_t>(end - digits)), 2, x + 177, y + 51);
    }
    sheet.SetColor(1, 1, 1, 0.75f * t);
    sheet.Draw(3, x + 8, y + 8);
}

}  // namespace rz
