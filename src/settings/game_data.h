#pragma once

#include <cstdint>
#include <string>

#include "settings/shortcut.h"

namespace rz {

// One best-of list's settings (men's or women's).
struct TTopListSettings {
    bool Enabled = false;
    // Index 0..6 into the list sizes 10, 15, 21, 28, 36, 45, 55.
    std::int32_t Count = 0;
    // Demotion after inactivity, index of the settings dialog's list.
    std::int32_t DecAfter = 0;

    friend bool operator==(const TTopListSettings&, const TTopListSettings&) = default;
};

struct TTopSettings {
    // Stored and edited only; nothing acts on it.
    bool SendSMS = false;
    // Challenge expiry: 1 → 14 days, 2 → 30, 3 → 60, 4 → 90, other non-negative → 7, negative → never.
    std::int32_t DecAfter = 0;

    friend bool operator==(const TTopSettings&, const TTopSettings&) = default;
};

struct TScreenSettings {
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    // Stored only.
    std::int16_t Frequency = 0;
    bool ShowHelp = false;

    friend bool operator==(const TScreenSettings&, const TScreenSettings&) = default;
};

// Bits of TGameData::Buttons, as the settings dialog edits them.
namespace menu_buttons {
inline constexpr std::uint16_t Close = 1;
inline constexpr std::uint16_t Settings = 2;
inline constexpr std::uint16_t NewGame = 4;
inline constexpr std::uint16_t Home = 8;
inline constexpr std::uint16_t BestOf = 16;
}  // namespace menu_buttons

// Every operator setting, one instance for the whole run. A freshly made record is all
// zero, false, empty and without hot keys: the state a document without a
// "RizaZive.Settings" element leaves behind.
struct TGameData {
    bool AutoCalcReview = false;
    // 0 one colour, 1 gradient, 2 picture.
    std::int16_t BackgroundMode = 0;
    // Colours 0xRRGGBB: the single colour or the gradient's top, and the gradient's bottom.
    std::int32_t bgColor1 = 0;
    std::int32_t bgColor2 = 0;
    std::string ImageFile;
    std::int32_t Zoom = 0;
    std::uint16_t Buttons = 0;
    std::string pwSettings;
    std::string pwAddGame;
    std::string pwClose;
    ShortCut hkNewGame;
    ShortCut hkHome;
    ShortCut hkSettings;
    ShortCut hkClose;
    bool vidUse = false;
    std::string vidDevice;
    std::string vidPin;
    std::string vidFormat;
    TTopListSettings TopMale;
    TTopListSettings TopFemale;
    TTopSettings Top;
    // Date of the last daily maintenance, "yyyy-mm-dd".
    std::string Executed;
    TScreenSettings Screen;
    // The live view on the venue's network: off unless switched on; the port and the address
    // it listens on ("0.0.0.0": every interface).
    bool webUse = false;
    std::int32_t webPort = 8080;
    std::string webAddress = "0.0.0.0";

    friend bool operator==(const TGameData&, const TGameData&) = default;
};

// The settings without a document: every field to its default, Executed left as it is.
void setMissingDocumentDefaults(TGameData& data);

// The projection is never smaller than 800 x 600: a width below 800 resets width, height
// and refresh rate together.
void applyScreenMinimum(TScreenSettings& screen);

}  // namespace rz
