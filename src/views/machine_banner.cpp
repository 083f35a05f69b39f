#include "views/machine_banner.h"


#include "engine/game.h"
#include "engine/rizazive.h"
#include "render/render_surface.h"

namespace rz {

namespace {

// Row layout: the machine's name from X 5; a pairing centred on X 400 with the names 20 to
// either side; a title photo with its frame takes 70 beside a name.
constexpr float kMachineNameX = 5;
constexpr float kGap = 12;
constexpr float kPhotoRoom = 70;
constexpr float kRightMargin = 8;
constexpr float kRestCentre = 400;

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
// `k` shrinks the photo: 1 for the single row, whose photos hang below the banner over the
// tree; smaller under several rows, so a photo stays within its own row.
void drawPhoto(RenderSurface& surface, Picture& holder, float frameX, float frameY, float picX, float picY, float angle,
               float k = 1) {
    if (surface.SheetCount() > 1) surface.Sheet(1).DrawRotated(11, frameX, frameY, 0.5f, 0.5f, 0.75f * k, 0.75f * k, angle);
    if (holder.surface() != &surface) holder.setSurface(&surface);
    holder.DrawRotated(picX, picY, 0.5f, 0.5f, 0.18f * k, 0.18f * k, angle);
}

// The photo scale under several machine rows: the frame (88 units at 0.75) fits one row.
constexpr float kRowPhotoScale = 0.4f;

bool hasPhoto(const Picture& now, const Picture& next, PPlayerItem p) {
    return p && p->ID >= 1 && (shows(now, p->ID) || shows(next, p->ID));
}

// Room of the left and the right name of a pairing at rest, after the machine's name.
struct NameRoom {
    float left = 0;
    float right = 0;
};

NameRoom roomFor(float machineNameEnd, bool leftPhoto, bool rightPhoto, float k = 1) {
    NameRoom room;
    room.left = kRestCentre - 20 - (machineNameEnd + kGap) - (leftPhoto ? kPhotoRoom * k : 0);
    room.right = 800 - kRightMargin - (kRestCentre + 20) - (rightPhoto ? kPhotoRoom * k : 0);
    if (room.left < 0) room.left = 0;
    return room;
}

void drawPairing(RenderSurface& surface, TitlePictures& pics, const ScreenTexts& texts, PGameItem game, float x,
                 float y, float machineNameEnd, bool severalRows) {
    if (surface.SheetCount() > 1) surface.Sheet(1).SetColor(1, 1, 1, 1);
    if (!game) return;
    char buffer[320];
    surface.Font(0).TextOut("vs", 2, x, y + 8);
    // One row: the photos hang below the banner at their fixed heights. Several rows: each
    // photo stays in the row of its player, smaller.
    const float k = severalRows ? kRowPhotoScale : 1;
    const float top = severalRows ? y : 0;
    const NameRoom room = roomFor(machineNameEnd, hasPhoto(pics.p11, pics.p21, game->Player1),
                                  hasPhoto(pics.p12, pics.p22, game->Player2), k);
    BitmapFont& font = surface.Font(1);
    if (PPlayerItem p = game->Player1) {
        const float w = font.TextOut(ElideText(font, texts.PlayerName(*p), room.left, buffer), 1, x - 20, y);
        if (p->ID >= 1)
            for (Picture* holder : {&pics.p11, &pics.p21})
                if (shows(*holder, p->ID)) {
                    const float edge = x - 20 - w;  // the name's left end
                    drawPhoto(surface, *holder, edge - 8 - 60 * k, top + 10 * k, edge - 8 - 50 * k, top + 15 * k, 10, k);
                }
    }
    if (PPlayerItem p = game->Player2) {
        const float w = font.TextOut(ElideText(font, texts.PlayerName(*p), room.right, buffer), 0, x + 20, y);
        if (p->ID >= 1)
            for (Picture* holder : {&pics.p12, &pics.p22})
                if (shows(*holder, p->ID)) {
                    const float edge = x + 20 + w;  // the name's right end
                    drawPhoto(surface, *holder, edge + 8, top - 1 * k, edge + 8 + 8 * k, top + 8 * k, -10, k);
                }
    }
}

bool servesTournament(const TGame& t, int machine, PGameItem active) {
    if (active && active->Tournament == &t) return true;
    for (int m : t.FMachines)
        if (m == machine) return true;
    return false;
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
    const ScreenTexts& texts = context.texts;
    char buffer[320];
    char fitted[320];

    for (int i = 0; i < count; ++i) {
        const float y = static_cast<float>(kMachineRowHeight * i);
        sheet.SetColorRGB(static_cast<std::uint32_t>(machines[i].FBgColor), 0.75f);
        sheet.DrawScaled(1, 0, y, 20, 1);
        sheet.SetColor(1, 1, 1, 0.8f);
        sheet.DrawScaled(5, 0, y, 20, 1);
    }
    sheet.SetColor(1, 1, 1, 1);
    sheet.DrawScaled(6, 0, static_cast<float>(kMachineRowHeight * count), 20, 1);

    // The shown tournament, when it is over: its machines name its winner.
    const TGame* shownGame = context.shownView >= 0 ? engine.Game(context.shownView) : nullptr;
    const TGame* ended = shownGame && !shownGame->FRunning && shownGame->FWinner ? shownGame : nullptr;

    for (int i = 0; i < count; ++i) {
        TAutomatItem2& m = machines[i];
        const int y = kMachineRowHeight * i;
        const auto textColor = static_cast<std::uint32_t>(m.FTextColor);
        for (int f = 0; f < 3; ++f) surface.Font(f).SetColorRGB(textColor, 1);
        if (context.shownView < 0) {
            if (context.ladderMode && context.pending) {
                // The pending best-of game is one game: the first row shows it, the others
                // only their colours.
                if (i != 0) continue;
                const BestOfPairing& pair = *context.pending;
                const NameRoom room = roomFor(0, shows(pictures.p11, pair.challengerId), shows(pictures.p12, pair.challengedId));
                BitmapFont& font = surface.Font(1);
                surface.Font(0).TextOutAt(400, y + 8, 2, "vs");
                if (pair.hasChallenger) {
                    const float w = font.TextOut(ElideText(font, pair.challengerName, room.left, buffer), 1, 380,
                                                 static_cast<float>(y));
                    if (shows(pictures.p11, pair.challengerId))
                        drawPhoto(surface, pictures.p11, 312 - w, 10, 322 - w, 15, 10);
                }
                if (pair.hasChallenged) {
                    const float w = font.TextOut(ElideText(font, pair.challengedName, room.right, buffer), 0, 420,
                                                 static_cast<float>(y));
                    if (shows(pictures.p12, pair.challengedId))
                        drawPhoto(surface, pictures.p12, 448 + w, -1, 456 + w, 8, -10);
                }
            } else if (i == 0) {
                surface.Font(1).TextOutAt(400, y, 2, context.ladderMode ? context.ladderHeadline : context.headline);
            }
            continue;
        }
        const float nameEnd = kMachineNameX + surface.Font(2).TextOutAt(static_cast<int>(kMachineNameX), y + 6, 0, m.FName);
        PGameItem active = m.FActiveGame;
        const bool activeRunning = active && active->Tournament && active->Tournament->FRunning;
        if (!activeRunning && ended && servesTournament(*ended, i, active)) {
            // The winner line, centred, in the room the machine's name leaves on both sides.
            const std::string_view line = FillText(buffer, texts.winner, texts.PlayerName(*ended->FWinner));
            const float room = 2 * (kRestCentre - (nameEnd + kGap));
            surface.Font(1).TextOut(ElideText(surface.Font(1), line, room, fitted), 2, kRestCentre, static_cast<float>(y));
        } else if (!active || !active->Tournament || active->Tournament->FRunning) {
            m.AnimateTitle();
            drawPairing(surface, pictures, texts, m.FShownGame, m.FSlidePos - 400, static_cast<float>(y), nameEnd,
                        count > 1);
            drawPairing(surface, pictures, texts, m.FIncomingGame, m.FSlidePos + 400, static_cast<float>(y), nameEnd,
                        count > 1);
        }
        // Otherwise the machine still holds the last match of another tournament that is
        // over: its row shows only its name here.
    }
}

}  // namespace rz
