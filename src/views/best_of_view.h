#pragma once

namespace rz {

class RenderSurface;
struct TTopPlayerItem;

// Draws one cell of a best-of list in the camera view, moved by the view's pan: the cell,
// the player's name (magenta when he may be challenged, yellow when picked, else white), the
// date of his last game, the red badge with the number of open challenges against him, and
// the cell's rank mark. `fade` is the transition level. Allocates nothing.
void DrawBestCell(RenderSurface& surface, const TTopPlayerItem& item, float panX, float panY, float fade);

}  // namespace rz
