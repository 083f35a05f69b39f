// The live state: the engine's tournaments, machines and players as JSON for the live page.
// Only names leave the program: no contact numbers or other contact data.

#include "live/live_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/cp1252.h"
#include "base/currency.h"
#include "engine/rizazive.h"
#include "live/json_writer.h"

namespace rz {

namespace {

constexpr int kLiveVersion = 1;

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

const char* stateOf(const TGameItem& g) {
    const bool bye = (g.Player1 && g.Player1->isBye()) || (g.Player2 && g.Player2->isBye());
    if (g.State == gsRunning) return "running";
    if (bye) return "bye";
    if (g.State == gsFinished) return "finished";
    if (g.isReady() && g.hasBothSides()) return "ready";
    return "waiting";
}


// The stored captions of the bracket by meaning, so the page names them in its language.
const char* captionKind(const std::string& caption) {
    if (caption.empty()) return "";
    if (caption == kCaptionFinal) return "final";
    if (caption == kCaptionSemiFinal) return "semiFinal";
    if (caption == kCaptionQuarterFinal) return "quarterFinal";
    if (caption == kCaptionSecondChance) return "secondChance";
    if (caption == kCaptionThirdPlace) return "thirdPlace";
    return "";
}

const char* statusOf(const TGame& t) {
    if (t.FRunning) return "running";
    return t.FBuilt && t.FWinner ? "ended" : "waiting";
}

// An amount as a JSON number: whole units with up to four decimals, no trailing zeros.
std::string amountNumber(Currency amount) {
    std::string s = formatCurrency(amount, '.', 4);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s.empty() || s == "-" ? "0" : s;
}

class StateWriter {
public:
    StateWriter(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options,
                const std::vector<std::int64_t>& since)
        : engine_(engine), now_(nowMs), options_(options), since_(since),
          timings_(MeasureMachines(engine, nowMs, since)), sign_(utf8Sign(options.currencySymbol)) {
        const TAutomatList& list = engine.FAutomaten;
        for (int i = 0; i < list.Count(); ++i) {
            machineNames_.push_back(cp1252ToUtf8(list[i].FName));
            for (const TGameItem* g : list[i].FQueue) machineOf_.emplace(g, i);
        }
    }

    // Everything but the version, the revision and the generation time, which the caller
    // puts in front.
    void body(JsonWriter& w) {
        w.beginObject();
        w.key("language").str(options_.languageIndex == 0 ? "de" : "en");
        w.key("currency").str(sign_);
        w.key("defaultMatchMs").num(kDefaultMatchMs);
        w.key("tournaments").beginArray();
        for (const auto& t : engine_.FGames) tournament(w, *t);
        w.endArray();
        w.key("machines").beginArray();
        for (int i = 0; i < engine_.FAutomaten.Count(); ++i) machine(w, i);
        w.endArray();
        w.key("players").beginArray();
        for (const auto& t : engine_.FGames)
            if (t->FRunning) players(w, *t);
        w.endArray();
        w.endObject();
    }

private:
    int machineOf(const TGameItem* g) const {
        const auto it = machineOf_.find(g);
        return it == machineOf_.end() ? -1 : it->second;
    }

    void name(JsonWriter& w, const TPlayerItem* p) {
        if (p)
            w.str(cp1252ToUtf8(p->Name));
        else
            w.null();
    }

    void caption(JsonWriter& w, const TGameItem& g) {
        const char* kind = captionKind(g.Caption);
        const auto shown = options_.captions.find(kind);
        w.key("caption").str(cp1252ToUtf8(*kind && shown != options_.captions.end() ? shown->second : g.Caption));
        w.key("captionKind").str(kind);
    }

    // The matches of a double knockout's losers' side: every match a loser moves into, and
    // every match its winner moves on to, up to the final. Taken from the links, which stay as
    // the bracket was built: neither the standings cards laid over an ended tournament (which
    // make their matches plain ones) nor a restart changes a match's side.
    void collectLosersSide(const TGame& t) {
        losersSide_.clear();
        std::vector<const TGameItem*> open;
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games)
                if (g->LoserGame) open.push_back(g->LoserGame);
        while (!open.empty()) {
            const TGameItem* g = open.back();
            open.pop_back();
            if (g->Final || !losersSide_.insert(g).second) continue;
            if (g->NextGame) open.push_back(g->NextGame);
        }
    }

    const char* sideOf(const TGameItem& g) const {
        if (g.Final) return "final";
        if (g.Caption == kCaptionThirdPlace) return "third";
        return losersSide_.count(&g) ? "losers" : "winners";
    }

    void matchRef(JsonWriter& w, const TGameItem* g) {
        if (g)
            w.num(g->Number);
        else
            w.null();
    }

    void match(JsonWriter& w, const TGameItem& g, int position) {
        w.beginObject();
        w.key("number").num(g.Number);
        w.key("round").num(g.RoundIndex + 1);
        w.key("position").num(position);
        w.key("side").str(sideOf(g));
        caption(w, g);
        w.key("player1");
        name(w, g.Player1);
        w.key("player2");
        name(w, g.Player2);
        w.key("bye1").boolean(g.Player1 && g.Player1->isBye());
        w.key("bye2").boolean(g.Player2 && g.Player2->isBye());
        w.key("winner");
        if (g.State == gsFinished && g.Winner && (g.Winner == g.Player1 || g.Winner == g.Player2))
            w.num(g.Winner == g.Player1 ? 1 : 2);
        else
            w.null();
        w.key("state").str(stateOf(g));
        w.key("machine");
        const int m = machineOf(&g);
        if (m >= 0 && g.State != gsFinished)
            w.str(machineNames_[static_cast<std::size_t>(m)]);
        else
            w.null();
        w.key("winnerTo");
        matchRef(w, g.NextGame);
        w.key("loserTo");
        matchRef(w, g.LoserGame);
        w.endObject();
    }

    std::string moneyText(Currency amount) const {
        std::string text = formatCurrency(amount, options_.languageIndex == 0 ? ',' : '.', 2);
        if (!sign_.empty()) text += " " + sign_;
        return text;
    }

    // The ranking of an ended tournament in the order the game end books it, with the prize
    // money of each paid place.
    void standings(JsonWriter& w, const TGame& t) {
        const std::array<Currency, 5> prizes = splitPrizePool(Currency{t.FPrizePool}, t.FPrizeShare);
        for (std::size_t position = 0; position < t.FPlayers.size(); ++position) {
            const TPlayerItem& p = *t.FPlayers[position];
            if (p.ID <= 0) continue;
            const Currency prize = position < prizes.size() ? prizes[position] : Currency{};
            w.beginObject();
            w.key("place").num(static_cast<std::int64_t>(position) + 1);
            w.key("name").str(cp1252ToUtf8(p.Name));
            w.key("points").num(p.Points);
            w.key("wins").num(p.Wins);
            w.key("losses").num(p.Losses);
            w.key("prize").raw(amountNumber(prize));
            w.key("prizeText");
            if (prize.value > 0)
                w.str(moneyText(prize));
            else
                w.null();
            w.endObject();
        }
    }

    void tournament(JsonWriter& w, const TGame& t) {
        w.beginObject();
        w.key("index").num(t.FIndex);
        w.key("name").str(cp1252ToUtf8(t.FName));
        w.key("kind").str(t.FDoubleKO ? "double" : "single");
        w.key("status").str(statusOf(t));
        w.key("entries").num(std::count_if(t.FPlayers.begin(), t.FPlayers.end(), [](const auto& p) { return p->ID != 0; }));
        w.key("rounds").num(static_cast<std::int64_t>(t.FRounds.size()));
        const bool ended = !t.FRunning && t.FBuilt && t.FWinner;
        w.key("winner");
        name(w, ended ? t.FWinner : nullptr);
        // Round by round, each in its list order. An ended tournament's matches stay as they
        // were played: the standings cards the main screen lays over them change nothing here.
        collectLosersSide(t);
        w.key("matches").beginArray();
        for (const auto& round : t.FRounds) {
            int position = 0;
            for (const auto& g : round->Games) match(w, *g, position++);
        }
        w.endArray();
        w.key("standings").beginArray();
        if (ended) standings(w, t);
        w.endArray();
        w.endObject();
    }

    void queued(JsonWriter& w, const TGameItem& g) {
        w.key("tournament");
        if (g.Tournament)
            w.str(cp1252ToUtf8(g.Tournament->FName));
        else
            w.null();
        w.key("tournamentIndex").num(g.Tournament ? g.Tournament->FIndex : -1);
        w.key("match").num(g.Number);
        caption(w, g);
        w.key("player1");
        name(w, g.Player1);
        w.key("player2");
        name(w, g.Player2);
        w.key("state").str(stateOf(g));
    }

    void machine(JsonWriter& w, int i) {
        const TAutomatItem2& m = engine_.FAutomaten[i];
        const MachineTiming& timing = timings_[static_cast<std::size_t>(i)];
        w.beginObject();
        w.key("index").num(i);
        w.key("name").str(machineNames_[static_cast<std::size_t>(i)]);
        w.key("background").str(webColour(m.FBgColor));
        w.key("text").str(webColour(m.FTextColor));
        w.key("current");
        if (timing.busy) {
            w.beginObject();
            queued(w, *m.FActiveGame);
            const std::int64_t s = static_cast<std::size_t>(i) < since_.size() ? since_[static_cast<std::size_t>(i)] : -1;
            w.setClockDriven(true);
            w.key("elapsedMs");
            if (s < 0)
                w.null();
            else
                w.num(std::max<std::int64_t>(now_ - s, 0));
            w.key("remainingMs").num(timing.remainingMs);
            w.setClockDriven(false);
            w.endObject();
        } else {
            w.null();
        }
        // The queue as the machine will work through it: its open matches after the current one.
        w.key("queue").beginArray();
        for (const TGameItem* g : m.FQueue)
            if (g && g != m.FActiveGame && g->State == gsWaiting && g->Tournament && g->Tournament->FRunning) {
                w.beginObject();
                queued(w, *g);
                w.endObject();
            }
        w.endArray();
        w.key("medianMatchMs").num(timing.medianMs);
        w.key("finishedMatches").num(timing.finished);
        w.endObject();
    }

    void estimate(JsonWriter& w, const WaitEstimate& e) {
        switch (e.kind) {
            case WaitEstimate::Kind::Now: w.key("wait").str("now"); break;
            case WaitEstimate::Kind::Minutes: w.key("wait").str("minutes"); break;
            case WaitEstimate::Kind::Unknown: w.key("wait").str("unknown"); break;
        }
        w.setClockDriven(true);
        w.key("waitMinutes");
        if (e.kind == WaitEstimate::Kind::Unknown)
            w.null();
        else
            w.num(e.kind == WaitEstimate::Kind::Now ? 0 : e.minutes);
        w.key("waitMs");
        if (e.kind == WaitEstimate::Kind::Unknown)
            w.null();
        else
            w.num(e.kind == WaitEstimate::Kind::Now ? 0 : e.waitMs);
        w.setClockDriven(false);
    }

    // Every real entry of a running tournament with its next match: the open match that
    // holds it (a running one before a waiting one), or none when it is out.
    void players(JsonWriter& w, const TGame& t) {
        next_.clear();
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games) {
                if (g->State == gsFinished) continue;
                for (const TPlayerItem* p : {g->Player1, g->Player2}) {
                    if (!p || p->isBye()) continue;
                    const TGameItem*& slot = next_[p];
                    if (!slot || (g->State == gsRunning && slot->State != gsRunning)) slot = g.get();
                }
            }
        const std::string tournamentName = cp1252ToUtf8(t.FName);
        for (const auto& pp : t.FPlayers) {
            const TPlayerItem& p = *pp;
            if (p.isBye()) continue;
            w.beginObject();
            w.key("name").str(cp1252ToUtf8(p.Name));
            w.key("tournament").str(tournamentName);
            w.key("tournamentIndex").num(t.FIndex);
            const auto it = next_.find(&p);
            if (it == next_.end()) {
                w.key("status").str("out");
                for (const char* k : {"match", "caption", "captionKind", "machine", "opponent"}) w.key(k).null();
                w.key("opponentBye").boolean(false);
                for (const char* k : {"wait", "waitMinutes", "waitMs"}) w.key(k).null();
            } else {
                const TGameItem& g = *it->second;
                const int m = machineOf(&g);
                w.key("status").str(g.State == gsRunning ? "playing" : "waiting");
                w.key("match").num(g.Number);
                caption(w, g);
                w.key("machine");
                if (m >= 0)
                    w.str(machineNames_[static_cast<std::size_t>(m)]);
                else
                    w.null();
                const TPlayerItem* opponent = g.Player1 == &p ? g.Player2 : g.Player1;
                w.key("opponent");
                name(w, opponent);
                w.key("opponentBye").boolean(opponent && opponent->isBye());
                estimate(w, EstimateWait(engine_, g, m, timings_));
            }
            w.endObject();
        }
    }

    const TRizaZive& engine_;
    std::int64_t now_;
    const LiveOptions& options_;
    const std::vector<std::int64_t>& since_;
    std::vector<MachineTiming> timings_;
    std::string sign_;
    std::vector<std::string> machineNames_;
    std::unordered_map<const TGameItem*, int> machineOf_;  // the machine whose queue holds a match
    std::unordered_map<const TPlayerItem*, const TGameItem*> next_;
    std::unordered_set<const TGameItem*> losersSide_;  // of the tournament being written
};

std::string withHeader(const std::string& body, std::int64_t nowMs, std::uint64_t revision) {
    std::string out = "{\"version\":" + std::to_string(kLiveVersion) + ",\"revision\":" + std::to_string(revision) +
                      ",\"generatedMs\":" + std::to_string(nowMs) + ",";
    // The body is an object with members: its opening brace gives way to the header.
    out.append(body, 1);
    return out;
}

}  // namespace

std::string BuildLiveState(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options,
                           const std::vector<std::int64_t>& currentSinceMs, std::uint64_t revision) {
    JsonWriter w;
    StateWriter(engine, nowMs, options, currentSinceMs).body(w);
    return withHeader(w.text(), nowMs, revision);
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
    machines_ = std::move(seen);
    first_ = false;

    std::vector<std::int64_t> since;
    since.reserve(machines_.size());
    for (const Seen& s : machines_) since.push_back(s.sinceMs);
    JsonWriter w;
    w.reserve(lastSize_ + lastSize_ / 8);
    StateWriter(engine, nowMs, options, since).body(w);
    lastSize_ = w.text().size();
    // The elapsed, remaining and waiting times move with the clock and stay out of the hash:
    // the revision counts what the evening did.
    if (revision_ == 0 || w.contentHash() != lastHash_) {
        ++revision_;
        lastHash_ = w.contentHash();
    }
    return withHeader(w.text(), nowMs, revision_);
}

}  // namespace rz
