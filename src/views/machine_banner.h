#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/model.h"
#include "render/picture.h"
#include "views/screen_texts.h"

namespace rz {

class RenderSurface;
class TRizaZive;

// The four picture holders of the title players: 11 and 12 the pairing a machine plays now,
// 21 and 22 the pairing it is changing to. A holder's Tag is the player whose picture it holds.
struct TitlePictures {
    Picture p11, p12, p21, p22;
};

// The players of the pending best-of game, when there is one.
struct BestOfPairing {
    bool hasChallenger = false;
    int challengerId = 0;
    std::string challengerName;
    bool hasChallenged = false;
    int challengedId = 0;
    std::string challengedName;
};

// Loads a player's large picture into a holder; false when the player has none. Set once the
// contact database is there; until then no player has a picture.
using LargePictureLoader = std::function<bool(int playerId, Picture& into)>;

// The handler of the engine's OnTitlePlayerChange: fills and clears the picture holders.
void TitlePlayerChanged(TitlePictures& pictures, const LargePictureLoader& loader, PGameItem item, std::uint8_t part,
                        const BestOfPairing* pending);

struct BannerContext {
    int shownView = -2;
    bool ladderMode = false;
    const BestOfPairing* pending = nullptr;
    std::string headline;        // language text 116: best-of view, statistics ranking
    std::string ladderHeadline;  // language text 117: best-of view, ladder
    ScreenTexts texts;           // the winner line and the bye's name in the screen's language
};

// The machine banner across the top: one 36-unit row per machine, with the pairing it plays
// sliding in. On the tab of an ended tournament its machines show that tournament's winner;
// a machine still holding the last match of another, ended tournament shows only its name.
// Names are cut to the room beside the machine's name and the title photos. With one row the
// title photos hang below the banner; with several each stays within its player's row.
inline constexpr int kMachineRowHeight = 36;

void DrawMachineBanner(RenderSurface& surface, TRizaZive& engine, TitlePictures& pictures, const BannerContext& context);

}  // namespace rz
