#pragma once

#include "engine/model.h"

namespace rz {

class RenderSurface;
struct ScreenTexts;

// What the match boxes need from the main screen: the pan that moves the whole tree, the
// transition level every alpha is multiplied by, the debug switch and the screen's texts.
struct TreeDrawContext {
    float panX = 0;
    float panY = 0;
    float fade = 1;
    bool debug = false;
    const ScreenTexts* texts = nullptr;  // built-in texts when not set
};

// Draws one match box (or, as the tournament ends, its standings card) at tree position
// (iX, iY) with opacity iA: the handler of the engine's OnDrawItem.
void DrawMatchBox(RenderSurface& surface, const TreeDrawContext& context, float iX, float iY, float iA, PGameItem item);

// The colours of a match's names: white while waiting, yellow while running; once decided
// the winner keeps the white and the loser is dimmed to grey.
inline constexpr float kDimmedName = 0.4f;

}  // namespace rz
