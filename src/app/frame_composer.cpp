// One frame of the main screen, composed from the view state in a fixed order.

#include "app/tdata.h"
#include "engine/game.h"
#include "views/screen_texts.h"

namespace rz {

namespace {

// Where the boxes of a tournament's tree are going to stand.
TreeBounds targetBounds(const TGame& t) {
    TreeBounds bounds;
    for (const auto& round : t.FRounds)
        for (const auto& g : round->Games)
            if (g->Visible && g->TargetAlpha > 0) {
                // A standings card's medal reaches 10 left of and 14 above its box.
                const float medal = g->TargetDetail < 1 ? 1.0f : 0.0f;
                bounds.Add(g->TargetX - 10 * medal, g->TargetY - 14 * medal, static_cast<float>(kBoxWidth) + 10 * medal,
                           static_cast<float>(kBoxHeight) + 14 * medal);
            }
    return bounds;
}

// A tab's name lies between its left end and the close icon at +144.
constexpr int kTabNameCentre = 76;
constexpr float kTabNameRoom = 128;

}  // namespace

void Tdata::ComposeFrame() {
    RetryPendingEndings();
    // The tree area starts below the machine rows, however many there are now.
    view.SetMachineRows(engine->Automaten().Count());
    // Home fits the shown tree into the tree area.
    // A Home pressed while the view fades to a tournament fits that tournament once shown.
    if (view.fitPending && !(view.transitionActive && view.fadingOut)) {
        if (const TGame* shownGame = engine->Game(engine->FShowGame))
            view.FitTree(targetBounds(*shownGame));
        view.fitPending = false;
    }
    // 1. Pan easing.
    if (view.panX != view.targetX) view.panX -= (view.panX - view.targetX) / 8;
    if (view.panY != view.targetY) view.panY -= (view.panY - view.targetY) / 8;

    // 2.-3. Background.
    surface.setBlending(true);
    if (background.surface() != &surface) background.setSurface(&surface);
    if (settings.BackgroundMode == 2 && !background.Empty()) {
        surface.setView(ViewMode::ScreenFlat);
        background.Draw(0, 0);
    } else {
        // The colours also stand in for a background picture that could not be loaded.
        surface.setBlending(false);
        const auto top = static_cast<std::uint32_t>(settings.bgColor1);
        const auto bottom = settings.BackgroundMode == 1 ? static_cast<std::uint32_t>(settings.bgColor2) : top;
        surface.setView(ViewMode::ScreenFlat);
        surface.GradientRect({0, 0, 1000, 650}, top, bottom);
        surface.setBlending(true);
    }

    // 4.-5. Camera view; the tree's sheets and fonts sit deeper as the zoom grows.
    surface.setBlending(true);
    surface.setView(ViewMode::Camera);
    const bool lists = surface.SheetCount() >= 2 && surface.FontCount() >= 4;
    if (lists) {
        surface.Sheet(0).ZAxis = surface.Sheet(1).ZAxis = view.zoom + 300;
        for (int i = 0; i < 4; ++i) surface.Font(i).ZAxis = surface.Sheet(0).ZAxis + 1;
    }

    // 6. View contents, faded by the transition level.
    const int shown = engine->FShowGame;
    if (shown >= 0) {
        tree_.panX = view.panX;
        tree_.panY = view.panY;
        tree_.fade = view.transitionLevel;
        tree_.debug = view.debugMode;
        tree_.texts = &banner_.texts;
        engine->AnimateTree();
        engine->DrawTree();
    } else if (shown == kBestOfView && drawBestView) {
        drawBestView(surface, view.transitionLevel);
    }

    // 7.-8. Back to the screen.
    if (lists) {
        surface.Sheet(0).ZAxis = surface.Sheet(1).ZAxis = 0;
        for (int i = 0; i < 4; ++i) surface.Font(i).ZAxis = 1.0f;
    }
    surface.setView(ViewMode::ScreenDeep);

    // 9. Machine banner.
    banner_.shownView = shown;
    banner_.ladderMode = view.ladderMode;
    banner_.pending = pendingBestOf;
    if (banner_.headline.empty()) {
        banner_.headline = lan.text(116);
        banner_.ladderHeadline = lan.text(117);
    }
    DrawMachineBanner(surface, *engine, titlePictures, banner_);

    // 10.-11. Tab bar, side buttons, debug lines.
    DrawTabBarAndSideButtons();
    if (view.debugMode && view.debugLinesVisible) {
        const DebugLine& l1 = view.debugLines[0];
        const DebugLine& l2 = view.debugLines[1];
        if (l1.x1 >= 0) surface.DrawLine(l1.x1, l1.y1, l1.x2, l1.y2, 0xFF00FF00);
        if (l2.x1 >= 0) surface.DrawLine(l2.x1, l2.y1, l2.x2, l2.y2, 0xFFFF0000);
    }

    // 12.-14. Side-button slide, view transition, message box.
    StepSideButtons();
    StepTransition();
    DrawMessageBox();

    // 15.-16. The delayed tournament menu, then both menus.
    if (view.delayedMenuPending && static_cast<std::int32_t>(clock->tickCount() - view.delayedMenuDue) > 0) {
        view.delayedMenuPending = false;
        tournamentMenu.X = view.delayedMenuX;
        tournamentMenu.Show();
    }
    tournamentMenu.Draw(surface);
    programMenu.Draw(surface);
}

void Tdata::DrawTabBarAndSideButtons() {
    if (surface.SheetCount() < 2 || surface.FontCount() < 1) return;
    SpriteSheet& s0 = surface.Sheet(0);
    SpriteSheet& s1 = surface.Sheet(1);
    BitmapFont& font = surface.Font(0);
    for (const TabBarButton& b : view.tabBar) {
        if (!b.active) continue;
        s0.SetColor(1, 1, 1, 0.8f);
        s0.DrawAt(b.x, 562, 14);
        s0.SetColor(1, 1, 1, 1.0f);
        s0.DrawAt(b.x + 20, 566, b.icon);
        s0.DrawAt(b.x, 562, 15);
    }
    int x = view.TabStart();
    for (int i = 0; i < engine->GameCount(); ++i, x += 170) {
        const bool shown = i == engine->FShowGame;
        s0.SetColor(1, 1, 1, 0.8f);
        if (shown)
            font.SetColor(1, 1, 0, 1);
        else
            font.SetColor(1, 1, 1, 1);
        const int y = shown ? 562 : 570;
        s0.DrawAt(x, y, 9);
        // The name is centred in the room left of the close icon, cut to it.
        char fitted[320];
        const std::string& name = engine->FGames[static_cast<std::size_t>(i)]->FName;
        font.TextOut(ElideText(font, name, kTabNameRoom, fitted), 2, static_cast<float>(x + kTabNameCentre),
                     static_cast<float>(y + 8));
        s0.DrawAt(x + 144, y + 8, 16);
        s0.DrawAt(x, y, 10);
    }
    for (const SideButton& b : view.sideButtons) {
        if (!b.active) continue;
        const int c = b.selected ? 4 : 12;
        s1.SetColor(1, 1, 1, 0.8f);
        s1.DrawAt(b.x - c, b.y, 7);
        if (b.icon != -1) {
            s0.SetColor(1, 1, 1, 1.0f);
            s0.DrawAt(b.x + b.dx - c, b.y + b.dy, b.icon);
            if (b.overlay != -1) s0.DrawAt(b.x + b.dx - c + 6, b.y + b.dy + 14, b.overlay);
        }
        s1.DrawAt(b.x - c + 16, b.y, 8);
    }
}

void Tdata::StepSideButtons() {
    for (SideButton& b : view.sideButtons) {
        if (!b.active) continue;
        if (b.anim == 1) {
            b.x += 2;
            if (b.x >= 0) {
                b.x = 0;
                b.anim = 0;
            }
        } else if (b.anim == 2) {
            b.x -= 2;
            if (b.x < -42) {
                b.anim = 0;
                b.active = false;
            }
        }
    }
}

void Tdata::StepTransition() {
    if (!view.transitionActive) return;
    if (view.fadingOut) {
        view.transitionLevel = SnapLevel(view.transitionLevel - 0.05f);
        if (view.transitionLevel < 0) {
            view.transitionLevel = 0;
            engine->FShowGame = view.transitionTarget;
            if (view.transitionTarget == kBestOfView) {
                view.FillSideButtons();
            } else {
                for (SideButton& b : view.sideButtons) b.active = false;
            }
            view.fadingOut = false;
        }
    } else {
        view.transitionLevel = SnapLevel(view.transitionLevel + 0.05f);
        if (view.transitionLevel > 1) {
            view.transitionLevel = 1;
            view.transitionActive = false;
        }
    }
}

void Tdata::DrawMessageBox() {
    MessageBox& m = view.message;
    if (!m.active) return;
    if (m.state == 1) {
        m.level = SnapLevel(m.level + 0.05f);
        if (m.level >= 1) {
            m.level = 1;
            m.state = 2;
        }
    } else if (m.state == 2) {
        if (static_cast<std::int32_t>(clock->tickCount() - m.endTick) > 0) m.state = -1;
    } else if (m.state == -1) {
        if (m.level > 0) m.level = SnapLevel(m.level - 0.025f);
        if (m.level <= 0) {
            m.level = 0;
            m.active = false;
        }
    }
    if (surface.SheetCount() < 1 || surface.FontCount() < 1) return;
    SpriteSheet& s0 = surface.Sheet(0);
    const float v = m.level;
    const float stretch = static_cast<float>(m.right - m.left - 100) / 10.0f;
    s0.SetColor(1, 1, 1, 0.8f * v);
    s0.DrawAt(m.left, m.top, 38);
    s0.DrawScaled(39, static_cast<float>(m.left + 50), static_cast<float>(m.top), stretch, 1);
    s0.DrawAt(m.right - 50, m.top, 40);
    BitmapFont& font = surface.Font(0);
    font.SetColor(1, 1, 0, v);
    font.TextRect({static_cast<float>(m.left + 20), static_cast<float>(m.top + 16), static_cast<float>(m.right - 20),
                   static_cast<float>(m.bottom - 16)},
                  0, m.text);
    s0.SetColor(1, 1, 1, v);
    s0.DrawAt(m.left, m.top + 9, 41);
    s0.DrawScaled(42, static_cast<float>(m.left + 50), static_cast<float>(m.top + 9), stretch, 1);
    s0.DrawAt(m.right - 50, m.top + 9, 43);
}

}  // namespace rz
