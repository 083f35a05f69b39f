#include "views/match_box.h"

#include <cstdio>
#include <cstdlib>

#include "engine/game.h"
#include "render/render_surface.h"

namespace rz {

namespace {

// Medal colours of places 1, 2 and 3, 24-bit with red in the low byte.
constexpr std::uint32_t kMedal[3] = {0x0040CCFF, 0x00999999, 0x00004488};

int placeNumber(const std::string& label) {
    if (label.empty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(label.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<int>(n) : 0;
}

}  // namespace

void DrawMatchBox(RenderSurface& surface, const TreeDrawContext& context, float iX, float iY, float iA, PGameItem item) {
    if (!item || iA <= 0 || surface.SheetCount() < 1 || surface.FontCount() < 1) return;
    SpriteSheet& sheet = surface.Sheet(0);
    BitmapFont& font = surface.Font(0);
    const float x = iX + context.panX, y = iY + context.panY;
    const float a = iA * context.fade;
    const float v = item->Detail;

    sheet.SetColor(1, 1, 1, 0.8f * a);
    sheet.Draw(2, x, y);
    switch (item->Kind) {
        case gkLosers: sheet.SetColor(1, 0, 0, 0.5f * a); break;
        case gkFinal: sheet.SetColor(0, 1, 0, 0.8f * a); break;
        case gkSemiFinal: sheet.SetColor(0, 1, 0, 0.4f * a); break;
        case gkQuarterFinal: sheet.SetColor(0, 1, 0, 0.2f * a); break;
        default: break;
    }
    if (item->Kind >= gkLosers && item->Kind <= gkQuarterFinal) sheet.Draw(27, x, y);

    if (v > 0) {
        const float t = a * v;
        // The caption is built in a fixed buffer: the frame allocates nothing.
        char caption[320];
        if (context.debug)
            std::snprintf(caption, sizeof caption, "%d-%d", item->Round, item->Kind);
        else
            std::snprintf(caption, sizeof caption, "#%d %s", item->Number,
                          item->Caption.empty() ? (item->Tournament ? item->Tournament->FName.c_str() : "")
                                                : item->Caption.c_str());
        font.SetColor(0.25f, 0.25f, 0.25f, t);
        font.TextOutClipped(caption, true, x + 15, y + 10, 150);
        if (item->State == gsFinished)
            font.SetColor(0.4f, 0.4f, 0.4f, t);
        else if (item->State == gsRunning)
            font.SetColor(1, 1, 0, t);
        else
            font.SetColor(1, 1, 1, t);
        if (item->Player1) font.TextOut(item->Player1->Name, 2, x + 100, y + 30);
        if (item->Player2) font.TextOut(item->Player2->Name, 2, x + 100, y + 48);
    }

    sheet.SetColor(1, 1, 1, 0.75f * a);
    sheet.Draw(3, x + 8, y + 8);

    if (v < 1) {
        const float b = a * (1 - v);
        const int n = placeNumber(item->PlaceLabel);
        if (n >= 1 && n <= 3) {
            sheet.SetColor(1, 1, 1, b);
            sheet.Draw(7, x - 10, y - 14);
            sheet.SetColorRGB(kMedal[n - 1], b);
        } else {
            sheet.SetColor(0.2f, 0.2f, 0.2f, b);
        }
        sheet.Draw(8, x - 4, y - 6);
        font.SetColor(1, 1, 1, b);
        font.TextOut(item->PlaceLabel, 2, x + 20, y + 7);
        font.TextOut(item->PlaceName, 2, x + 100, y + 32);
    }
}

}  // namespace rz
