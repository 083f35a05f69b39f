/*
 * Holds two settings corrections used outside the file reader: resetting a whole record to its
 * document-less defaults, and raising a too-small screen size.
 */
#include "settings/game_data.h"

namespace rz {

void setMissingDocumentDefaults(TGameData& data) {
    // Copied before the reset, since assigning a fresh TGameData clears it too.
    const std::string executed = data.Executed;
    data = TGameData{};
    data.Executed = executed;
    data.AutoCalcReview = true;
    data.BackgroundMode = 1;
    data.bgColor2 = 158;
    data.Buttons = 31;
    data.hkNewGame = {vk::Decimal, ShortCut::ControlModifier};
    data.hkHome = {vk::Home, 0};
    data.hkSettings = {static_cast<std::uint16_t>(vk::F1 + 3), ShortCut::ControlModifier};
    data.hkClose = {vk::Escape, 0};
    data.TopMale = {false, 1, 2};
    data.TopFemale = {false, 1, 2};
    data.Top = {false, 3};
    data.Screen = {800, 600, 60, false};
}

void applyScreenMinimum(TScreenSettings& screen) {
    // Only the width is tested; e.g. 640 x 480 at 75 becomes 800 x 600 at 60, while 1024 x 300
    // stays unchanged.
    if (screen.Width < 800) {
        screen.Width = 800;
        screen.Height = 600;
        screen.Frequency = 60;
    }
}

}  // namespace rz
