#pragma once

#include <string_view>

namespace rz {

class RenderSurface;

// A best-of list with no players yet: its heading and the empty pyramid (one cell on top,
// two below, then three, …), so the ladder buttons never show a blank screen. `panY` is the
// vertical pan of the view, `fade` the transition level.
void DrawEmptyLadder(RenderSurface& surface, std::string_view heading, float fade, float panY);

}  // namespace rz
