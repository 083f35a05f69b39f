#pragma once

#include "engine/model.h"

namespace rz {

class RenderSurface;

// What the match boxes need from the main screen: the pan that moves the whole tree, the
// transition level every alpha is multiplied by, and the debug switch.
struct TreeDrawContext {
    float panX = 0;
    float panY = 0;
    float fade = 1;
    bool debug = false;
};

// Draws one match box (or, as the tournament ends, its standings card) at tree position
// (iX, iY) with opacity iA: the handler of the engine's OnDrawItem.
void DrawMatchBox(RenderSurface& surface, const TreeDrawContext& context, float iX, float iY, float iA, PGameItem item);

}  // namespace rz
