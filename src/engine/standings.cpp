// The end of a tournament: ranking of the entries and the standings cards.

#include <algorithm>
#include <unordered_set>

#include "engine/game.h"
#include "engine/rizazive.h"

namespace rz {

namespace {

bool determined(PPlayerItem p) { return p && p->ID != 0; }

}  // namespace

PPlayerItem TGame::FinalWinner() const {
    for (auto r = FRounds.rbegin(); r != FRounds.rend(); ++r)
        for (auto& g : (*r)->Games)
            if (g->Final) return g->State == gsFinished ? g->Winner : nullptr;
    return nullptr;
}

bool TGame::PlacesDecided() const {
    if (FRounds.empty() || !FinalWinner()) return false;
    for (auto& g : FRounds.back()->Games) {
        if (g->State == gsFinished || g->Final) continue;
        const bool someone = determined(g->Player1) || determined(g->Player2);
        if (!g->isReady() || someone) return false;
    }
    return true;
}

std::array<PPlayerItem, 4> TGame::StandingsPlayers() const {
    std::array<PPlayerItem, 4> places{};
    if (FRounds.empty()) return places;
    const auto& last = FRounds.back()->Games;
    if (!FDoubleKO) {
        // The last round is [third place, final].
        if (last.size() >= 2) {
            places = {last[1]->Winner, last[1]->Loser, last[0]->Winner, last[0]->Loser};
        } else if (!last.empty()) {
            places[0] = last[0]->Winner;
            places[1] = last[0]->Loser;
        }
    } else {
        if (!last.empty()) {
            places[0] = last[0]->Winner;
            places[1] = last[0]->Loser;
        }
        if (FRounds.size() >= 2 && !FRounds[FRounds.size() - 2]->Games.empty())
            places[2] = FRounds[FRounds.size() - 2]->Games[0]->Loser;  // "Second Chance"
        if (FRounds.size() >= 3)
            for (auto& g : FRounds[FRounds.size() - 3]->Games)
                if (g->Kind == gkLosers) {  // the losers' match that feeds "Second Chance"
                    places[3] = g->Loser;
                    break;
                }
    }
    for (auto& p : places)
        if (!determined(p)) p = nullptr;
    return places;
}

void TGame::RankPlayers() {
    // By points, equal points keeping the old order; the first real loser goes last.
    std::vector<std::unique_ptr<TPlayerItem>> ranked = std::move(FPlayers);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a->Points > b->Points; });
    auto firstLoser = std::find_if(ranked.begin(), ranked.end(),
                                   [this](const auto& p) { return p.get() == FFirstLoser; });
    if (firstLoser != ranked.end()) std::rotate(firstLoser, firstLoser + 1, ranked.end());

    // The players of the standings cards take positions 1 to 4 in card order, so that the
    // prize money of each position goes to the player the cards show there, whatever the
    // points say (the runner-up and the third-place winner can end on equal points).
    const auto places = StandingsPlayers();
    FPlayers.clear();
    for (PPlayerItem p : places) {
        if (!p) continue;
        auto it = std::find_if(ranked.begin(), ranked.end(), [p](const auto& e) { return e.get() == p; });
        if (it != ranked.end()) {
            FPlayers.push_back(std::move(*it));
            ranked.erase(it);
        }
    }
    for (auto& p : ranked) FPlayers.push_back(std::move(p));
}

void TGame::ShowStandings() {
    if (FPlayers.size() < 5) return;
    for (auto& round : FRounds)
        for (auto& g : round->Games) g->TargetAlpha = 0;

    std::unordered_set<const TGameItem*> used;
    // The latest match (last round first, matches in order) holding the player, not yet a card.
    auto latestGame = [&](PPlayerItem p) -> PGameItem {
        for (auto r = FRounds.rbegin(); r != FRounds.rend(); ++r)
            for (auto& g : (*r)->Games)
                if (!used.count(g.get()) && (g->Player1 == p || g->Player2 == p)) return g.get();
        return nullptr;
    };
    auto makeCard = [&](PGameItem g, PPlayerItem p, int place) {
        used.insert(g);
        g->TargetX = 285;
        g->TargetY = static_cast<float>(40 + 90 * (place - 1));
        g->TargetAlpha = 1;
        g->TargetDetail = 0;
        g->PlaceText = g->PlaceLabel = std::to_string(place);
        g->PlaceName = p->Name;
        if (g->KindBeforeCard < 0) {
            g->KindBeforeCard = g->Kind;
            g->RoundBeforeCard = g->Round;
        }
        g->Round = place;
        g->Kind = gkNormal;
    };

    const auto places = StandingsPlayers();
    int w = 1;
    for (int place = 1; place <= 4; ++place) {
        PPlayerItem p = places[static_cast<std::size_t>(place - 1)];
        if (!p) continue;  // not determined: neither a card nor bonus points
        PGameItem g = latestGame(p);
        while (!g) {
            const std::size_t index = static_cast<std::size_t>(place - 1 + w);
            ++w;
            if (index >= FPlayers.size()) return;  // the display stops here
            p = FPlayers[index].get();
            g = latestGame(p);
        }
        makeCard(g, p, place);
    }

    static constexpr int kBonus[3] = {10, 5, 2};
    for (int i = 0; i < 3; ++i)
        if (places[static_cast<std::size_t>(i)]) places[static_cast<std::size_t>(i)]->Points += kBonus[i];

    // The last ranked participant gets a card without a place.
    PPlayerItem last = nullptr;
    for (auto it = FPlayers.rbegin(); it != FPlayers.rend() && !last; ++it)
        if ((*it)->ID != 0 && std::find(places.begin(), places.end(), it->get()) == places.end()) last = it->get();
    if (!last) return;
    PGameItem g = latestGame(last);
    if (!g && !FRounds.empty())
        for (auto& first : FRounds.front()->Games)
            if (first->TargetAlpha == 0) {
                g = first.get();
                break;
            }
    if (!g) return;
    used.insert(g);
    g->PlaceText.clear();
    g->PlaceLabel.clear();
    g->PlaceName = last->Name;
    g->TargetX = 590;
    g->TargetY = 490;
    g->TargetAlpha = 1;
    g->TargetDetail = 0;
}

}  // namespace rz
