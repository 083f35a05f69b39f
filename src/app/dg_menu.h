#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rz {

class RenderSurface;

struct TdgMenuItem {
    std::int16_t id = 0;
    int icon = 0;  // pattern on sprite sheet 0; 0 or less: none
    std::string text;
    bool enabled = true;
};

// A pop-up menu of the main screen: it fades in and out, draws itself every frame and answers
// hit tests. Disabled entries are drawn dimmed but still hit; the flows check their own
// preconditions.
class TdgMenu {
public:
    TdgMenu(int x, int y) : X(x), Y(y) {}

    int X;
    int Y;

    void Add(std::int16_t id, int icon, const std::string& text);
    void Clear();
    void Enable(std::int16_t id, bool enabled);
    void Show();
    void Hide() { fade_ = -1; }
    // The id of the entry under (x, y), 0 when none.
    int HitTest(int x, int y) const;
    void Draw(RenderSurface& surface);

    bool Visible() const { return visible_; }
    int Height() const { return height_; }
    float Level() const { return level_; }
    const std::vector<TdgMenuItem>& Items() const { return items_; }

private:
    int height_ = 100;
    bool visible_ = false;
    int fade_ = 0;
    float level_ = 0;
    std::vector<TdgMenuItem> items_;
};

}  // namespace rz
