#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/currency.h"
#include "engine/model.h"

namespace rz {

class BitmapFont;
class TzvLan;

// The texts the main screen draws in the operator's language, read once from the language
// file. Texts that the state file keeps as they were written (a match's caption, the bye's
// name) are translated here when they are drawn, so a German state file shows English
// captions on an English screen and the other way round.
struct ScreenTexts {
    std::string bye = "Freilos";
    std::string winner = "Winner - %s";    // the machine row of an ended tournament
    std::string lastPlace = "Last place";   // caption of the lone last-place card
    std::string unknownPlayer = "?";        // a standings card whose player is not known
    std::string money = "%s \x80";          // an amount with its currency sign
    char decimalSeparator = ',';
    std::string final = "FINALE";
    std::string semiFinal = "\xBD FINALE";
    std::string quarterFinal = "\xBC FINALE";
    std::string secondChance = "Second Chance";
    std::string thirdPlace = "3. Place";

    // The caption as shown: the stored captions of the bracket in the screen's language,
    // anything else (a tournament's name) as it is.
    std::string_view Caption(std::string_view stored) const;
    // A player's name as shown: a bye is named in the screen's language.
    std::string_view PlayerName(const TPlayerItem& player) const;
};

// Reads the screen's texts from the loaded language.
void LoadScreenTexts(const TzvLan& lan, ScreenTexts& texts);

// The first "%s" of `format` replaced by `value`, written into `buffer` (cut at its end);
// a format without "%s" is returned as it is. Nothing else in the format is interpreted, so
// a language file cannot make the drawing read or write beyond the buffer.
std::string_view FillText(std::span<char> buffer, std::string_view format, std::string_view value);

// An amount in the screen language's money format ("9,90 €" or "€9.90"), in `buffer`.
std::string_view FormatMoney(std::span<char> buffer, Currency amount, const ScreenTexts& texts);

// The text as it fits into `maxWidth` in `font`: whole, or cut and ended with "..." so that
// the whole stays within the width. Written into `buffer` when cut.
std::string_view ElideText(const BitmapFont& font, std::string_view text, float maxWidth, std::span<char> buffer);

}  // namespace rz
