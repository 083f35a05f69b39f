#include "views/match_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/game.h"
#include "render/render_surface.h"

namespace rz {

namespace {

// Medal colours of places 1, 2 and 3, 24-bit with red in the low byte.
constexpr std::uint32_t kMedal[3] = {0x0040CCFF, 0x00999999, 0x00004488};

// Writes a whole number at `at` (at most 11 characters); returns the new end.
std::size_t appendNumber(char* out, std::size_t at, int value) {
    char digits[12];
    std::size_t n = 0;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) out[at++] = '-';
    while (n) out[at++] = digits[--n];
    return at;
}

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
        std::size_t n = 0;
        if (context.debug) {
            n = appendNumber(caption, n, item->Round);
            caption[n++] = '-';
            n = appendNumber(caption, n, item->Kind);
        } else {
            caption[n++] = '#';
            n = appendNumber(caption, n, item->Number);
            caption[n++] = ' ';
            const std::string& text =
                item->Caption.empty() && item->Tournament ? item->Tournament->FName : item->Caption;
            const std::size_t room = std::min(text.size(), sizeof caption - n);
            std::memcpy(caption + n, text.data(), room);
            n += room;
        }
        font.SetColor(0.25f, 0.25f, 0.25f, t);
        font.TextOutClipped(std::string_view(caption, n), true, x + 15, y + 10, 150);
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
