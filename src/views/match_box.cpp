#include "views/match_box.h"

#include <array>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/game.h"
#include "render/render_surface.h"
#include "views/screen_texts.h"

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

// The prize money the player of a standings card is paid: the amount the game end books
// for the place the player holds in the tournament's ranking. Zero when the place is not paid.
Currency cardPrize(const TGameItem& card) {
    const TGame* t = card.Tournament;
    if (!t || card.PlaceName.empty()) return {};
    const std::array<Currency, 5> prizes = splitPrizePool(Currency{t->FPrizePool}, t->FPrizeShare);
    for (std::size_t position = 0; position < t->FPlayers.size() && position < prizes.size(); ++position) {
        const TPlayerItem& p = *t->FPlayers[position];
        if (p.ID != 0 && p.Name == card.PlaceName) return prizes[position];
    }
    return {};
}

void setNameColour(BitmapFont& font, const TGameItem& item, PPlayerItem player, float alpha) {
    if (item.State == gsRunning)
        font.SetColor(1, 1, 0, alpha);
    else if (item.State == gsFinished && item.Winner && player != item.Winner)
        font.SetColor(kDimmedName, kDimmedName, kDimmedName, alpha);
    else
        font.SetColor(1, 1, 1, alpha);
}

// Names of the box and of the card are centred in the room they have.
constexpr float kNameRoom = 170;
// The card's name and caption start right of the place badge and its rosette.
constexpr float kCardTextLeft = 54;
constexpr float kCardTextRight = 184;

const ScreenTexts& builtInTexts() {
    static const ScreenTexts texts;
    return texts;
}

}  // namespace

void DrawMatchBox(RenderSurface& surface, const TreeDrawContext& context, float iX, float iY, float iA, PGameItem item) {
    if (!item || iA <= 0 || surface.SheetCount() < 1 || surface.FontCount() < 1) return;
    SpriteSheet& sheet = surface.Sheet(0);
    BitmapFont& font = surface.Font(0);
    const ScreenTexts& texts = context.texts ? *context.texts : builtInTexts();
    const float x = iX + context.panX, y = iY + context.panY;
    const float a = iA * context.fade;
    const float v = item->Detail;
    // Texts are built and cut in fixed buffers: the frame allocates nothing.
    char buffer[320];
    char money[64];
    char fitted[320];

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
            const std::string_view text = item->Caption.empty() && item->Tournament
                                              ? std::string_view(item->Tournament->FName)
                                              : texts.Caption(item->Caption);
            const std::size_t room = std::min(text.size(), sizeof caption - n);
            std::memcpy(caption + n, text.data(), room);
            n += room;
        }
        font.SetColor(0.25f, 0.25f, 0.25f, t);
        font.TextOutClipped(std::string_view(caption, n), true, x + 15, y + 10, 150);
        if (PPlayerItem p = item->Player1) {
            setNameColour(font, *item, p, t);
            font.TextOut(ElideText(font, texts.PlayerName(*p), kNameRoom, buffer), 2, x + 100, y + 30);
        }
        if (PPlayerItem p = item->Player2) {
            setNameColour(font, *item, p, t);
            font.TextOut(ElideText(font, texts.PlayerName(*p), kNameRoom, buffer), 2, x + 100, y + 48);
        }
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
        // The name sits right of the badge; an unknown player is said to be unknown.
        const float room = kCardTextRight - kCardTextLeft;
        const float centre = x + (kCardTextLeft + kCardTextRight) / 2;
        const std::string_view name = item->PlaceName.empty() ? std::string_view(texts.unknownPlayer)
                                                              : std::string_view(item->PlaceName);
        font.TextOut(ElideText(font, name, room, buffer), 2, centre, y + 32);
        // The caption bar: the prize money of a paid place; the lone card without a place
        // says that it is the last place.
        std::string_view caption;
        const Currency prize = cardPrize(*item);
        if (prize.value > 0) caption = FormatMoney(money, prize, texts);
        if (item->PlaceLabel.empty()) {
            if (caption.empty()) {
                caption = texts.lastPlace;
            } else {
                std::size_t k = 0;
                const std::string_view parts[3] = {texts.lastPlace, "  ", caption};
                for (std::string_view part : parts) {
                    const std::size_t take = std::min(part.size(), sizeof buffer - k);
                    std::memcpy(buffer + k, part.data(), take);
                    k += take;
                }
                caption = std::string_view(buffer, k);
            }
        }
        if (!caption.empty()) {
            font.SetColor(0.25f, 0.25f, 0.25f, b);
            font.TextOut(ElideText(font, caption, room, fitted), 2, centre, y + 10);
        }
    }
}

}  // namespace rz
