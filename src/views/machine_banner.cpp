#include "views/machine_banner.h"

#include <cstdio>

#include "engine/rizazive.h"
#include "render/render_surface.h"

namespace rz {

namespace {

void fill(Picture& holder, PPlayerItem p, const LargePictureLoader& loader) {
    if (!p || p->ID < 1) {
        holder.Clear();
        holder.Tag = p ? p->ID : 0;
        return;
    }
    holder.Tag = p->ID;
    holder.Clear();
    if (loader) loader(p->ID, holder);
}

bool shows(const Picture& holder, int id) { return !holder.Empty() && holder.Tag == id; }

// The photo frame and the picture beside a name; left side tilted one way, right side the other.
void drawPhoto(RenderSurface& surface, Picture& holder, float frameX, float frameY, float picX, float picY, float angle) {
    if (surface.SheetCount() > 1) surface.Sheet(1).DrawRotated(11, frameX, frameY, 0.5f, 0.5f, 0.75f, 0.75f, angle);
    holder.DrawRotated(picX, picY, 0.5f, 0.5f, 0.18f, 0.18f, angle);
}

void drawPairing(RenderSurface& surface, TitlePictures& pics, PGameItem game, float x, float y) {
    if (surface.SheetCount() > 1) surface.Sheet(1).SetColor(1, 1, 1, 1);
    if (!game) return;
    surface.Font(0).TextOut("vs", 2, x, y + 8);
    if (PPlayerItem p = game->Player1) {
        const float w = surface.Font(1).TextOut(p->Name, 1, x - 20, y);
        if (p->ID >= 1)
            for (Picture* holder : {&pics.p11, &pics.p21})
                if (shows(*holder, p->ID)) drawPhoto(surface, *holder, x - 88 - w, 10, x - 78 - w, 15, 10);
    }
    if (PPlayerItem p = game->Player2) {
        const float w = surface.Font(1).TextOut(p->Name, 0, x + 20, y);
        if (p->ID >= 1)
            for (Picture* holder : {&pics.p12, &pics.p22})
                if (shows(*holder, p->ID)) drawPhoto(surface, *holder, x + 28 + w, -1, x + 36 + w, 8, -10);
    }
}

}  // namespace

void TitlePlayerChanged(TitlePictures& pictures, const LargePictureLoader& loader, PGameItem item, std::uint8_t part,
                        const BestOfPairing* pending) {
    if (part == 16) {
        pictures.p11.Clear();
        pictures.p12.Clear();
        if (!pending) return;
        auto load = [&](Picture& holder, bool has, int id) {
            if (!has) return;
            holder.Tag = id;
            holder.Clear();
            if (loader && id >= 1) loader(id, holder);
        };
        load(pictures.p11, pending->hasChallenger, pending->challengerId);
        load(pictures.p12, pending->hasChallenged, pending->challengedId);
        return;
    }
    if (!item) {
        if (part & 1) {
            pictures.p11.Clear();
            pictures.p12.Clear();
        }
        if (part & 2) {
            pictures.p21.Clear();
            pictures.p22.Clear();
        }
        return;
    }
    if (part & 1) {
        fill(pictures.p11, item->Player1, loader);
        fill(pictures.p12, item->Player2, loader);
    }
    if (part & 2) {
        fill(pictures.p21, item->Player1, loader);
        fill(pictures.p22, item->Player2, loader);
    }
}

void DrawMachineBanner(RenderSurface& surface, TRizaZive& engine, TitlePictures& pictures, const BannerContext& context) {
    if (surface.SheetCount() < 1 || surface.FontCount() < 3) return;
    SpriteSheet& sheet = surface.Sheet(0);
    auto& machines = engine.Automaten();
    const int count = machines.Count();

    for (int i = 0; i < count; ++i) {
        const float y = static_cast<float>(36 * i);
        sheet.SetColorRGB(static_cast<std::uint32_t>(machines[i].FBgColor), 0.75f);
        sheet.DrawScaled(1, 0, y, 20, 1);
        sheet.SetColor(1, 1, 1, 0.8f);
        sheet.DrawScaled(5, 0, y, 20, 1);
    }
    sheet.SetColor(1, 1, 1, 1);
    sheet.DrawScaled(6, 0, static_cast<float>(36 * count), 20, 1);

    for (int i = 0; i < count; ++i) {
        TAutomatItem2& m = machines[i];
        const int y = 36 * i;
        const auto textColor = static_cast<std::uint32_t>(m.FTextColor);
        for (int f = 0; f < 3; ++f) surface.Font(f).SetColorRGB(textColor, 1);
        if (context.shownView < 0) {
            if (context.ladderMode && context.pending) {
                const BestOfPairing& pair = *context.pending;
                surface.Font(0).TextOutAt(400, y + 8, 2, "vs");
                if (pair.hasChallenger) {
                    const float w = surface.Font(1).TextOutAt(380, y, 1, pair.challengerName);
                    if (shows(pictures.p11, pair.challengerId))
                        drawPhoto(surface, pictures.p11, 312 - w, 10, 322 - w, 15, 10);
                }
                if (pair.hasChallenged) {
                    const float w = surface.Font(1).TextOutAt(420, y, 0, pair.challengedName);
                    if (shows(pictures.p12, pair.challengedId))
                        drawPhoto(surface, pictures.p12, 448 + w, -1, 456 + w, 8, -10);
                }
            } else if (i == 0) {
                surface.Font(1).TextOutAt(400, y, 2, context.ladderMode ? context.ladderHeadline : context.headline);
            }
            continue;
        }
        surface.Font(2).TextOutAt(5, y + 6, 0, m.FName);
        PGameItem active = m.FActiveGame;
        if (!active || !active->Tournament || active->Tournament->FRunning) {
            m.AnimateTitle();
            drawPairing(surface, pictures, m.FShownGame, m.FSlidePos - 400, static_cast<float>(y));
            drawPairing(surface, pictures, m.FIncomingGame, m.FSlidePos + 400, static_cast<float>(y));
        } else {
            // "Winner - " and the name, built without allocating.
            char text[300];
            const TGame& t = *active->Tournament;
            std::snprintf(text, sizeof text, "Winner - %s", t.FWinner ? t.FWinner->Name.c_str() : "");
            surface.Font(1).TextOutAt(400, y, 2, text);
        }
    }
}

}  // namespace rz
