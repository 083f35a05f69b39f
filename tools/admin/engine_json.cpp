/*
 * Turns an engine's tournaments and machines into JSON and holds the shared helpers for text
 * conversion and printing. engineJson walks each tournament through tournamentJson, which first
 * numbers the players by their position so that matches and the tournament can name players by
 * index instead of by pointer, and then emits every round with all of its matches' fields.
 * Machines are listed with their active match and their queue, and each match is given as a
 * tournament index and match number through matchRef. Stored texts pass through utf8, and integer
 * money amounts are scaled down by money.
 */
#include <unordered_map>

#include "admin.h"
#include "base/cp1252.h"
#include "engine/rizazive.h"

namespace rz::admin {

std::string utf8(const std::string& cp1252) { return cp1252ToUtf8(cp1252); }

// The JSON is indented by two spaces and followed by one newline.
void printJson(const nlohmann::json& json) { std::printf("%s\n", json.dump(2).c_str()); }

namespace {

using nlohmann::json;

// The stored integer is divided by 10000, so 25000 is printed as 2.5.
double money(std::int64_t currency) { return static_cast<double>(currency) / 10000.0; }

// A missing match becomes null, and a match without a tournament gets tournament index -1.
json matchRef(PGameItem g) {
    if (!g) return nullptr;
    return json{{"tournament", g->Tournament ? g->Tournament->FIndex : -1}, {"number", g->Number}};
}

json tournamentJson(const TGame& t) {
    // Maps each player's address to its position in FPlayers. It is filled in the same loop that
    // emits the entries, so it is complete before any round is walked.
    std::unordered_map<const TPlayerItem*, int> index;
    json entries = json::array();
    for (std::size_t i = 0; i < t.FPlayers.size(); ++i) {
        const TPlayerItem& p = *t.FPlayers[i];
        index[&p] = static_cast<int>(i);
        entries.push_back({{"id", p.ID}, {"name", utf8(p.Name)}, {"points", p.Points}, {"wins", p.Wins}, {"losses", p.Losses}});
    }
    // Any pointer not found in FPlayers, null included, becomes JSON null.
    auto player = [&](const TPlayerItem* p) -> json {
        auto it = index.find(p);
        return it == index.end() ? json(nullptr) : json(it->second);
    };
    // Follow-up matches are given by their number alone, without a tournament index, since they
    // lie in the same tournament.
    auto number = [](const TGameItem* g) -> json { return g ? json(g->Number) : json(nullptr); };
    json rounds = json::array();
    for (const auto& round : t.FRounds) {
        json matches = json::array();
        for (const auto& gp : round->Games) {
            const TGameItem& g = *gp;
            matches.push_back({{"number", g.Number},
                               {"round", g.Round},
                               {"state", g.State},
                               {"kind", g.Kind},
                               {"caption", utf8(g.Caption)},
                               {"final", g.Final},
                               {"visible", g.Visible},
                               {"machineSlot", g.MachineSlot},
                               {"machineName", utf8(g.MachineName)},
                               {"player1", player(g.Player1)},
                               {"player2", player(g.Player2)},
                               {"winner", player(g.Winner)},
                               {"loser", player(g.Loser)},
                               {"next", number(g.NextGame)},
                               {"loserNext", number(g.LoserGame)},
                               {"x", g.X},
                               {"y", g.Y},
                               {"targetX", g.TargetX},
                               {"targetY", g.TargetY},
                               {"alpha", g.Alpha},
                               {"targetAlpha", g.TargetAlpha},
                               {"detail", g.Detail},
                               {"targetDetail", g.TargetDetail},
                               {"placeText", utf8(g.PlaceText)},
                               {"placeName", utf8(g.PlaceName)},
                               {"placeLabel", utf8(g.PlaceLabel)},
                               {"queueKey", g.QueueKey},
                               {"duration", g.Duration}});
        }
        rounds.push_back({{"number", round->Number}, {"matches", std::move(matches)}});
    }
    // "forwarding" is "random" only when FGameSort is 1; every other value prints as "fixed".
    return {{"index", t.FIndex},
            {"name", utf8(t.FName)},
            {"running", t.FRunning},
            {"doubleKO", t.FDoubleKO},
            {"compact", t.FSpacing},
            {"forwarding", t.FGameSort == 1 ? "random" : "fixed"},
            {"sex", t.FSex},
            {"currentRound", t.FCurrentRound},
            {"entryFee", money(t.FEntryFee)},
            {"prizePool", money(t.FPrizePool)},
            {"prizeShares", t.FPrizeShare},
            {"machines", t.FMachines},
            {"winner", player(t.FWinner)},
            {"firstLoser", player(t.FFirstLoser)},
            {"entries", std::move(entries)},
            {"rounds", std::move(rounds)}};
}

}  // namespace

nlohmann::json engineJson(const TRizaZive& engine) {
    json tournaments = json::array();
    // Tournaments keep their order in FGames, and each one's "index" field comes from FIndex, not
    // from its position here.
    for (const auto& t : engine.FGames) tournaments.push_back(tournamentJson(*t));
    json machines = json::array();
    for (int i = 0; i < engine.FAutomaten.Count(); ++i) {
        const TAutomatItem2& m = engine.FAutomaten[i];
        json queue = json::array();
        for (PGameItem g : m.FQueue) queue.push_back(matchRef(g));
        machines.push_back({{"name", utf8(m.FName)}, {"active", matchRef(m.FActiveGame)}, {"queue", std::move(queue)}});
    }
    return {{"tournaments", std::move(tournaments)}, {"machines", std::move(machines)}};
}

}  // namespace rz::admin
