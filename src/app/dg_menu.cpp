/*
 * Keeps the menu's entries and fade state and draws them as a pop-up: a header row with the first
 * entry, 40-pixel middle rows, and a footer with the last entry. Add and Clear keep height_ in
 * step with that layout, so HitTest can map a point to a row using the same 40-pixel pitch without
 * any drawing state. Show and Hide only set the fade direction, and the level changes only while
 * Draw runs each frame.
 */
#include "app/dg_menu.h"

#include "app/view_state.h"
#include "render/render_surface.h"

namespace rz {

void TdgMenu::Add(std::int16_t id, int icon, const std::string& text) {
    items_.push_back({id, icon, text, true});
    // With fewer than three entries, only the header and footer are drawn. Otherwise each entry
    // adds 40: four entries give 180, which is the footer's Y+130 plus its 50.
    height_ = items_.size() < 3 ? 100 : 40 * static_cast<int>(items_.size()) + 20;
}

void TdgMenu::Clear() {
    items_.clear();
    height_ = 100;
}

void TdgMenu::Enable(std::int16_t id, bool enabled) {
    for (auto& item : items_)
        if (item.id == id) item.enabled = enabled;
}

void TdgMenu::Show() {
    if (items_.empty()) return;
    // The level is not reset, so a Show during a fade-out turns back from the current level.
    fade_ = 1;
    visible_ = true;
}

int TdgMenu::HitTest(int x, int y) const {
    if (!visible_ || items_.empty()) return 0;
    if (!(X < x && x < X + 380 && Y + 10 < y && y < Y + height_)) return 0;
    // Rows start 10 below Y and are 40 apart. A point past the last row is clamped to the last
    // entry: y = Y+175 with four entries gives 4, clamped to 3.
    std::size_t index = static_cast<std::size_t>((y - Y - 10) / 40);
    if (index >= items_.size()) index = items_.size() - 1;
    return items_[index].id;
}

void TdgMenu::Draw(RenderSurface& surface) {
    if (!visible_) return;
    // Fading out steps by 0.025 per frame and ends by hiding the menu. Fading in steps by 0.05,
    // twice as fast, and leaves the menu visible.
    if (fade_ == -1) {
        level_ = SnapLevel(level_ - 0.025f);
        if (level_ <= 0) {
            level_ = 0;
            fade_ = 0;
            visible_ = false;
            return;
        }
    } else if (fade_ == 1) {
        level_ = SnapLevel(level_ + 0.05f);
        if (level_ >= 1) {
            level_ = 1;
            fade_ = 0;
        }
    }
    if (items_.empty() || surface.SheetCount() < 1 || surface.FontCount() < 1) return;
    SpriteSheet& sheet = surface.Sheet(0);
    BitmapFont& font = surface.Font(0);
    const float v = level_;
    auto e = [](const TdgMenuItem& item) { return item.enabled ? 1.0f : 0.25f; };
    auto icon = [&](const TdgMenuItem& item, int x, int y) {
        if (item.icon <= 0) return;
        sheet.SetColor(1, 1, 1, e(item) * v);
        sheet.DrawAt(x, y, item.icon);
    };
    auto text = [&](const TdgMenuItem& item, int x, int y) {
        font.SetColor(1, 1, 1, v * e(item));
        font.TextOutAt(x, y, 0, item.text);
    };

    sheet.SetColor(1, 1, 1, v);
    sheet.DrawAt(X, Y, 44);
    const TdgMenuItem& first = items_.front();
    text(first, X + 60, Y + 20);
    icon(first, X + 20, Y + 12);
    sheet.SetColor(1, 1, 1, 0.8f * v);
    sheet.DrawAt(X, Y + 8, 47);

    int h = 50;
    if (items_.size() >= 3) {
        for (std::size_t i = 1; i + 1 < items_.size(); ++i) {
            if (i > 1) h += 40;
            const TdgMenuItem& item = items_[i];
            sheet.SetColor(1, 1, 1, v);
            sheet.DrawScaled(45, static_cast<float>(X), static_cast<float>(Y + h), 1, 4);
            icon(item, X + 20, Y + h + 3);
            if (i % 2 == 1) {
                sheet.SetColor(1, 1, 1, 0.1f * v);
                sheet.DrawScaled(48, static_cast<float>(X + 10), static_cast<float>(Y + h), 26.8f, 4);
            }
            text(item, X + 60, Y + h + 10);
        }
        h += 40;
    }
    sheet.SetColor(1, 1, 1, v);
    sheet.DrawAt(X, Y + h, 46);
    if (items_.size() >= 2) {
        const TdgMenuItem& last = items_.back();
        icon(last, X + 20, Y + h + 4);
        text(last, X + 60, Y + h + 10);
    }
}

}  // namespace rz
