/*
 * Holds the screen's translatable texts and the helpers that turn them into drawable strings.
 * LoadScreenTexts overwrites the built-in defaults of ScreenTexts from the language file, and
 * Caption and PlayerName map stored values to those texts. FillText, FormatMoney and ElideText
 * write into a caller's fixed buffer through put. They return views into that buffer, or into
 * their input when nothing changes, so a result lives only as long as the buffer or input it
 * points into.
 */
#include "views/screen_texts.h"

#include <algorithm>
#include <cstring>

#include "lang/zv_lan.h"
#include "render/bitmap_font.h"

namespace rz {

namespace {

// Numbers of the screen's texts in the language files.
enum ScreenText : int {
    kMoney = 132,
    kDecimalSeparator = 133,
    kWinner = 134,
    kFinal = 135,
    kSemiFinal = 136,
    kQuarterFinal = 137,
    kSecondChance = 138,
    kThirdPlace = 139,
    kLastPlace = 140,
    kUnknownPlayer = 141,
    kBye = 115,
};

constexpr std::string_view kEllipsis = "...";

// Copies as much of `text` as fits from position `at` and returns the position after it; an `at`
// at or past the end copies nothing, so chained calls simply stop once the buffer is full.
std::size_t put(std::span<char> buffer, std::size_t at, std::string_view text) {
    const std::size_t room = at < buffer.size() ? buffer.size() - at : 0;
    const std::size_t n = std::min(room, text.size());
    if (n) std::memcpy(buffer.data() + at, text.data(), n);
    return at + n;
}

}  // namespace

// Only the five bracket captions are matched, exactly; the result views this object's strings or
// `stored` itself.
std::string_view ScreenTexts::Caption(std::string_view stored) const {
    if (stored == kCaptionFinal) return final;
    if (stored == kCaptionSemiFinal) return semiFinal;
    if (stored == kCaptionQuarterFinal) return quarterFinal;
    if (stored == kCaptionSecondChance) return secondChance;
    if (stored == kCaptionThirdPlace) return thirdPlace;
    return stored;
}

std::string_view ScreenTexts::PlayerName(const TPlayerItem& player) const {
    return player.isBye() ? std::string_view(bye) : std::string_view(player.Name);
}

void LoadScreenTexts(const TzvLan& lan, ScreenTexts& texts) {
    // A language file without a text keeps the built-in one instead of showing "???".
    const auto take = [&lan](int n, std::string& into) {
        // A text counts only when the language has it and it is not empty; otherwise the target
        // string is left untouched.
        if (lan.hasText(n) && !lan.text(n).empty()) into = lan.text(n);
    };
    take(kBye, texts.bye);
    take(kWinner, texts.winner);
    take(kLastPlace, texts.lastPlace);
    take(kUnknownPlayer, texts.unknownPlayer);
    take(kMoney, texts.money);
    std::string separator;
    take(kDecimalSeparator, separator);
    // Only the first character of the language's text becomes the separator.
    if (!separator.empty()) texts.decimalSeparator = separator[0];
    take(kFinal, texts.final);
    take(kSemiFinal, texts.semiFinal);
    take(kQuarterFinal, texts.quarterFinal);
    take(kSecondChance, texts.secondChance);
    take(kThirdPlace, texts.thirdPlace);
}

// Example: "Winner - %s" with "Team A" gives "Winner - Team A"; with a 10-char buffer it gives
// "Winner - T". Only the first "%s" is replaced; a later one is copied literally.
std::string_view FillText(std::span<char> buffer, std::string_view format, std::string_view value) {
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos) return format;
    std::size_t n = put(buffer, 0, format.substr(0, at));
    n = put(buffer, n, value);
    n = put(buffer, n, format.substr(at + 2));
    return {buffer.data(), n};
}

std::string_view FormatMoney(std::span<char> buffer, Currency amount, const ScreenTexts& texts) {
    // Short amounts stay within the string's own storage: no heap use while drawing.
    const std::string number = formatCurrency(amount, texts.decimalSeparator, 2);
    return FillText(buffer, texts.money, number);
}

std::string_view ElideText(const BitmapFont& font, std::string_view text, float maxWidth, std::span<char> buffer) {
    if (font.Measure(text) <= maxWidth) return text;
    // The room for kept characters is the width minus the ellipsis; characters are kept while
    // their summed advances fit, so a room below zero keeps none.
    const float room = maxWidth - font.Measure(kEllipsis);
    float advance = 0;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        const float a = font.Advance(static_cast<unsigned char>(text[kept]));
        if (advance + a > room) break;
        advance += a;
    }
    // A cut right after a blank would leave "Hans ...": the blank goes.
    while (kept > 0 && text[kept - 1] == ' ') --kept;
    // Kept characters are capped at the buffer size minus 3 so the ellipsis still fits; a buffer
    // of 3 chars or fewer gets no characters and at most part of the ellipsis.
    std::size_t n = put(buffer, 0, text.substr(0, std::min(kept, buffer.size() > 3 ? buffer.size() - 3 : 0)));
    n = put(buffer, n, kEllipsis);
    return {buffer.data(), n};
}

}  // namespace rz
