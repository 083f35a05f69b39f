// Where every match box of a tree stands, and how it moves there.

#include "engine/game.h"

namespace rz {

void TGame::LayoutTree() {
    if (FDoubleKO) {
        // Double-knockout boxes got their places when they were created; the compact
        // arrangement lets them glide up into one block per column.
        if (FSpacing)
            for (auto& round : FRounds)
                for (std::size_t i = 0; i < round->Games.size(); ++i)
                    round->Games[i]->TargetY = static_cast<float>(kBoxHeight * static_cast<int>(i));
        return;
    }
    for (auto& round : FRounds) {
        const int r = round->Number;
        const int scale = 1 << (r - 1 < 0 ? 0 : (r - 1 > 24 ? 24 : r - 1));
        for (std::size_t i = 0; i < round->Games.size(); ++i) {
            TGameItem& g = *round->Games[i];
            g.TargetX = static_cast<float>(kBoxWidth * (r - 1));
            g.TargetY = static_cast<float>(35 * (scale - 1) + static_cast<int>(i) * kBoxHeight * scale);
            g.TargetAlpha = 1;
            g.Visible = true;
        }
    }
    // The last round is [third place, final]: the final stands on the same row, one column on.
    if (!FRounds.empty() && FRounds.back()->Games.size() >= 2) {
        TGameItem& third = *FRounds.back()->Games[0];
        TGameItem& final = *FRounds.back()->Games[1];
        final.TargetY = third.TargetY;
        final.TargetX = third.TargetX + kBoxWidth;
    }
}

namespace {

inline void ease(float& value, float target) {
    if (value != target) value -= (value - target) / 8.0f;
}

inline void fade(float& value, float target) {
    if (value > target) {
        value -= 0.05f;
        if (value < target) value = target;
    }
    if (value < target) {
        value += 0.05f;
        if (value > target) value = target;
    }
}

}  // namespace

void TGame::AnimateTree() {
    for (auto& round : FRounds)
        for (auto& game : round->Games) {
            TGameItem& g = *game;
            ease(g.X, g.TargetX);
            ease(g.Y, g.TargetY);
            fade(g.Alpha, g.TargetAlpha);
            fade(g.Detail, g.TargetDetail);
        }
}

PGameItem TGame::GameAt(int x, int y) const {
    if (FCurrentRound <= 0) return nullptr;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (auto& round : FRounds)
        for (auto& game : round->Games) {
            const TGameItem& g = *game;
            if (g.Visible && g.Alpha > 0 && g.X < fx && fx < g.X + kBoxWidth && g.Y < fy && fy < g.Y + kBoxHeight)
                return game.get();
        }
    return nullptr;
}

}  // namespace rz
