// The live state: the engine's tournaments, machines and players as JSON for the live page.
// Only names leave the program: no contact numbers or other contact data.

#include "live/live_state.h"

#include <array>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "base/cp1252.h"
#include "base/currency.h"
#include "engine/rizazive.h"

namespace rz {

namespace {

using nlohmann::json;

constexpr int kLiveVersion = 1;

std::string utf8(const std::string& cp1252) { return cp1252ToUtf8(cp1252); }

// True when the bytes are well-formed UTF-8 (the caller's currency sign may come either way:
// as the language file holds it in Windows-1252, or already converted).
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += len;
    }
    return true;
}

std::string utf8Sign(const std::string& sign) { return isUtf8(sign) ? sign : cp1252ToUtf8(sign); }

// A machine colour as the engine keeps it (0x00BBGGRR) in the web's #rrggbb.
std::string webColour(int bgr) {
    const auto c = static_cast<std::uint32_t>(bgr);
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    return out;
}

json nameOf(const TPlayerItem* p) { return p ? json(utf8(p->Name)) : json(nullptr); }

const char* stateOf(const TGameItem& g) {
    const bool bye = (g.Player1 && g.Player1->isBye()) || (g.Player2 && g.Player2->isBye());
    if (g.State == gsRunning) return "running";
    if (bye) return "bye";
    if (g.State == gsFinished) return "finished";
    if (g.isReady() && g.hasBothSides()) return "ready";
    return "waiting";
}

const char* sideOf(const TGameItem& g) {
    if (g.Final) return "final";
    if (g.Caption == kCaptionThirdPlace) return "third";
    return g.Kind == gkLosers ? "losers" : "winners";
}

// The stored captions of the bracket by meaning, so the page names them in its language.
const char* captionKind(const std::string& caption) {
    if (caption == kCaptionFinal) return "final";
    if (caption == kCaptionSemiFinal) return "semiFinal";
    if (caption == kCaptionQuarterFinal) return "quarterFinal";
    if (caption == kCaptionSecondChance) return "secondChance";
    if (caption == kCaptionThirdPlace) return "thirdPlace";
    return "";
}

json winnerSide(const TGameItem& g) {
    if (g.State != gsFinished || !g.Winner) return nullptr;
    if (g.Winner == g.Player1) return 1;
    if (g.Winner == g.Player2) return 2;
    return nullptr;
}

const char* statusOf(const TGame& t) {
    if (t.FRunning) return "running";
    return t.FBuilt && t.FWinner ? "ended" : "waiting";
}

struct Context {
    const TRizaZive& engine;
    const LiveOptions& options;
    std::vector<MachineTiming> timings;
    std::unordered_map<const TGameItem*, int> machineOf;  // the machine whose queue holds a match
};

std::string machineName(const Context& c, int machine) {
    return c.engine.FAutomaten.Valid(machine) ? utf8(c.engine.FAutomaten[machine].FName) : std::string();
}

json matchRef(const TGameItem* g) { return g ? json(g->Number) : json(nullptr); }

json matchJson(const Context& c, const TGameItem& g, int position) {
    json m;
    m["number"] = g.Number;
    m["position"] = position;
    m["caption"] = utf8(g.Caption);
    m["captionKind"] = captionKind(g.Caption);
    m["side"] = sideOf(g);
    m["round"] = g.RoundIndex + 1;
    m["player1"] = nameOf(g.Player1);
    m["player2"] = nameOf(g.Player2);
    m["bye1"] = g.Player1 && g.Player1->isBye();
    m["bye2"] = g.Player2 && g.Player2->isBye();
    m["winner"] = winnerSide(g);
    m["state"] = stateOf(g);
    const auto it = c.machineOf.find(&g);
    m["machine"] = it != c.machineOf.end() && g.State != gsFinished ? json(machineName(c, it->second)) : json(nullptr);
    m["winnerTo"] = matchRef(g.NextGame);
    m["loserTo"] = matchRef(g.LoserGame);
    return m;
}

std::string moneyText(const Context& c, Currency amount) {
    std::string text = formatCurrency(amount, c.options.languageIndex == 0 ? ',' : '.', 2);
    const std::string& sign = c.options.currencySymbol;
    if (!sign.empty()) text += " " + utf8Sign(sign);
    return text;
}

// The ranking of an ended tournament in the order the game end books it, with the prize
// money of each paid place.
json standingsJson(const Context& c, const TGame& t) {
    json out = json::array();
    const std::array<Currency, 5> prizes = splitPrizePool(Currency{t.FPrizePool}, t.FPrizeShare);
    for (std::size_t position = 0; position < t.FPlayers.size(); ++position) {
        const TPlayerItem& p = *t.FPlayers[position];
        if (p.ID <= 0) continue;
        json s;
        s["place"] = static_cast<int>(position) + 1;
        s["name"] = utf8(p.Name);
        s["points"] = p.Points;
        s["wins"] = p.Wins;
        s["losses"] = p.Losses;
        const Currency prize = position < prizes.size() ? prizes[position] : Currency{};
        s["prize"] = prize.toDouble();
        s["prizeText"] = prize.value > 0 ? json(moneyText(c, prize)) : json(nullptr);
        out.push_back(std::move(s));
    }
    return out;
}

json tournamentJson(const Context& c, const TGame& t) {
    json j;
    j["index"] = t.FIndex;
    j["name"] = utf8(t.FName);
    j["kind"] = t.FDoubleKO ? "double" : "single";
    j["status"] = statusOf(t);
    int entries = 0;
    for (const auto& p : t.FPlayers) entries += p->ID != 0 ? 1 : 0;
    j["entries"] = entries;
    j["rounds"] = static_cast<int>(t.FRounds.size());
    json matches = json::array();
    // Round by round, each in its list order. An ended tournament's matches stay as they were
    // played: the standings cards the main screen lays over them change nothing here.
    for (const auto& round : t.FRounds) {
        int position = 0;
        for (const auto& g : round->Games) matches.push_back(matchJson(c, *g, position++));
    }
    j["matches"] = std::move(matches);
    j["winner"] = t.FRunning ? json(nullptr) : nameOf(t.FWinner);
    j["standings"] = !t.FRunning && t.FBuilt && t.FWinner ? standingsJson(c, t) : json::array();
    return j;
}

json queuedJson(const Context& c, const TGameItem& g) {
    json q;
    q["tournament"] = g.Tournament ? json(utf8(g.Tournament->FName)) : json(nullptr);
    q["tournamentIndex"] = g.Tournament ? g.Tournament->FIndex : -1;
    q["match"] = g.Number;
    q["caption"] = utf8(g.Caption);
    q["captionKind"] = captionKind(g.Caption);
    q["player1"] = nameOf(g.Player1);
    q["player2"] = nameOf(g.Player2);
    q["state"] = stateOf(g);
    (void)c;
    return q;
}

json machinesJson(const Context& c, std::int64_t nowMs, const std::vector<std::int64_t>& since) {
    json out = json::array();
    const TAutomatList& list = c.engine.FAutomaten;
    for (int i = 0; i < list.Count(); ++i) {
        const TAutomatItem2& m = list[i];
        const MachineTiming& timing = c.timings[static_cast<std::size_t>(i)];
        json j;
        j["index"] = i;
        j["name"] = utf8(m.FName);
        j["background"] = webColour(m.FBgColor);
        j["text"] = webColour(m.FTextColor);
        if (timing.busy) {
            json cur = queuedJson(c, *m.FActiveGame);
            const std::int64_t s = static_cast<std::size_t>(i) < since.size() ? since[static_cast<std::size_t>(i)] : -1;
            cur["elapsedMs"] = s < 0 ? json(nullptr) : json(std::max<std::int64_t>(nowMs - s, 0));
            cur["remainingMs"] = timing.remainingMs;
            j["current"] = std::move(cur);
        } else {
            j["current"] = nullptr;
        }
        // The queue as the machine will work through it: open matches after the current one.
        json queue = json::array();
        for (const TGameItem* g : m.FQueue)
            if (g && g != m.FActiveGame && g->State == gsWaiting && g->Visible && g->Tournament &&
                g->Tournament->FRunning)
                queue.push_back(queuedJson(c, *g));
        j["queue"] = std::move(queue);
        j["medianMatchMs"] = timing.medianMs;
        j["finishedMatches"] = timing.finished;
        out.push_back(std::move(j));
    }
    return out;
}

json estimateJson(const WaitEstimate& e) {
    json j;
    switch (e.kind) {
        case WaitEstimate::Kind::Now: j["wait"] = "now"; j["waitMinutes"] = 0; j["waitMs"] = 0; break;
        case WaitEstimate::Kind::Minutes: j["wait"] = "minutes"; j["waitMinutes"] = e.minutes; j["waitMs"] = e.waitMs; break;
        case WaitEstimate::Kind::Unknown: j["wait"] = "unknown"; j["waitMinutes"] = nullptr; j["waitMs"] = nullptr; break;
    }
    return j;
}

// Every real entry of a running tournament with its next match: the open match that holds
// it (a running one before a waiting one), or none when it is out.
json playersJson(const Context& c) {
    json out = json::array();
    for (const auto& tp : c.engine.FGames) {
        const TGame& t = *tp;
        if (!t.FRunning) continue;
        std::unordered_map<const TPlayerItem*, const TGameItem*> next;
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games) {
                if (g->State == gsFinished) continue;
                for (const TPlayerItem* p : {g->Player1, g->Player2}) {
                    if (!p || p->isBye()) continue;
                    auto& slot = next[p];
                    if (!slot || (g->State == gsRunning && slot->State != gsRunning)) slot = g.get();
                }
            }
        for (const auto& pp : t.FPlayers) {
            const TPlayerItem& p = *pp;
            if (p.isBye()) continue;
            json j;
            j["name"] = utf8(p.Name);
            j["tournament"] = utf8(t.FName);
            j["tournamentIndex"] = t.FIndex;
            const auto it = next.find(&p);
            if (it == next.end()) {
                j["status"] = "out";
                j["match"] = nullptr;
                j["machine"] = nullptr;
                j["opponent"] = nullptr;
                j.update(estimateJson(WaitEstimate{}));
                j["wait"] = nullptr;
            } else {
                const TGameItem& g = *it->second;
                const auto m = c.machineOf.find(&g);
                const int machine = m == c.machineOf.end() ? -1 : m->second;
                j["status"] = g.State == gsRunning ? "playing" : "waiting";
                j["match"] = g.Number;
                j["caption"] = utf8(g.Caption);
                j["captionKind"] = captionKind(g.Caption);
                j["machine"] = machine < 0 ? json(nullptr) : json(machineName(c, machine));
                j["opponent"] = nameOf(g.Player1 == &p ? g.Player2 : g.Player1);
                j.update(estimateJson(EstimateWait(c.engine, g, machine, c.timings)));
            }
            out.push_back(std::move(j));
        }
    }
    return out;
}

// Everything but the version, the revision and the generation time.
json buildBody(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options,
               const std::vector<std::int64_t>& since) {
    Context c{engine, options, MeasureMachines(engine, nowMs, since), {}};
    const TAutomatList& list = engine.FAutomaten;
    for (int i = 0; i < list.Count(); ++i)
        for (const TGameItem* g : list[i].FQueue) c.machineOf.emplace(g, i);

    json body;
    body["language"] = options.languageIndex == 0 ? "de" : "en";
    body["currency"] = utf8Sign(options.currencySymbol);
    body["defaultMatchMs"] = kDefaultMatchMs;
    json tournaments = json::array();
    for (const auto& t : engine.FGames) tournaments.push_back(tournamentJson(c, *t));
    body["tournaments"] = std::move(tournaments);
    body["machines"] = machinesJson(c, nowMs, since);
    body["players"] = playersJson(c);
    return body;
}

std::string withHeader(const std::string& body, std::int64_t nowMs, std::uint64_t revision) {
    std::string head = "{\"version\":" + std::to_string(kLiveVersion) + ",\"revision\":" + std::to_string(revision) +
                       ",\"generatedMs\":" + std::to_string(nowMs);
    // The body is an object with at least one member: splice the header in front of it.
    return head + "," + body.substr(1);
}

std::string dumpBody(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string BuildLiveState(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options,
                           const std::vector<std::int64_t>& currentSinceMs, std::uint64_t revision) {
    return withHeader(dumpBody(buildBody(engine, nowMs, options, currentSinceMs)), nowMs, revision);
}

std::int64_t LiveTracker::CurrentSince(int index) const {
    if (index < 0 || index >= static_cast<int>(machines_.size())) return -1;
    return machines_[static_cast<std::size_t>(index)].sinceMs;
}

std::string LiveTracker::Update(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options) {
    const TAutomatList& list = engine.FAutomaten;
    std::vector<Seen> seen(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const TGameItem* active = list[i].FActiveGame;
        if (!active || active->State != gsRunning || !active->Tournament) continue;
        Seen& now = seen[static_cast<std::size_t>(i)];
        now.tournament = active->Tournament;
        now.runStamp = active->Tournament->FRunStamp;
        now.number = active->Number;
        // The same match as at the last look keeps its start; a new one starts now, unless
        // this is the first look, when nobody saw it begin.
        const Seen* before = static_cast<std::size_t>(i) < machines_.size() ? &machines_[static_cast<std::size_t>(i)] : nullptr;
        if (before && before->tournament == now.tournament && before->runStamp == now.runStamp &&
            before->number == now.number)
            now.sinceMs = before->sinceMs;
        else
            now.sinceMs = first_ ? -1 : nowMs;
    }
    // Machines taken out or added move the indices: what was seen on a machine that is no
    // longer the same match simply starts again.
    machines_ = std::move(seen);
    first_ = false;

    std::vector<std::int64_t> since;
    since.reserve(machines_.size());
    for (const Seen& s : machines_) since.push_back(s.sinceMs);
    const json body = buildBody(engine, nowMs, options, since);
    // The remaining and waiting times move with the clock; the revision counts changes of
    // what the evening did, so it is taken from the tournaments (every match, standings) and
    // the machines' queues only.
    std::string key = dumpBody(body["tournaments"]);
    key += body["language"].get<std::string>();
    key += body["currency"].get<std::string>();
    for (int i = 0; i < list.Count(); ++i) {
        const TAutomatItem2& m = list[i];
        key += '|' + m.FName + '|' + std::to_string(m.FBgColor) + '|' + std::to_string(m.FTextColor) + '|';
        if (m.FActiveGame) key += std::to_string(m.FActiveGame->Number) + '@' + std::to_string(reinterpret_cast<std::uintptr_t>(m.FActiveGame->Tournament));
        for (const TGameItem* g : m.FQueue) key += ',' + std::to_string(reinterpret_cast<std::uintptr_t>(g));
    }
    const std::size_t hash = std::hash<std::string>{}(key);
    if (revision_ == 0 || hash != lastHash_) {
        ++revision_;
        lastHash_ = hash;
    }
    return withHeader(dumpBody(body), nowMs, revision_);
}

}  // namespace rz
