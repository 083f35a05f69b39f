// Playing an evening's journal again on the tournaments of the state file.

#include "engine/journal_replay.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/automat.h"
#include "engine/game.h"
#include "engine/result_correction.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"

namespace rz {

namespace {

std::string escaped(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '\\' || c == ';' || c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The first-round matches in number order: the order a draw is recorded in.
std::vector<PGameItem> firstRound(const TGame& t) {
    std::vector<PGameItem> games;
    if (const TRoundItem* first = t.RoundAt(0))
        for (const auto& g : first->Games) games.push_back(g.get());
    std::sort(games.begin(), games.end(), [](PGameItem a, PGameItem b) { return a->Number < b->Number; });
    return games;
}

struct FieldEntry {
    int id = 0;
    bool active = false;
    std::string name;
};

struct Detail {
    std::vector<FieldEntry> entries;
    std::vector<int> slots;  // entry index per first-round side; -1: empty
    std::int64_t pool = 0;
    bool hasDraw = false;
};

// Splits the detail field into its '|' sections and each section into its ';' items,
// undoing the escapes.
std::vector<std::vector<std::string>> sections(const std::string& text) {
    std::vector<std::vector<std::string>> out(1);
    std::string item;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            item += text[++i];
        } else if (c == ';' || c == '|') {
            out.back().push_back(std::move(item));
            item.clear();
            if (c == '|') out.emplace_back();
        } else {
            item += c;
        }
    }
    out.back().push_back(std::move(item));
    return out;
}

bool parseInt(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0';
}

bool parseDetail(const std::string& text, Detail& out) {
    const auto parts = sections(text);
    for (const std::string& item : parts[0]) {
        if (item.empty()) continue;
        const auto first = item.find(':');
        const auto second = first == std::string::npos ? first : item.find(':', first + 1);
        long long id = 0;
        if (second == std::string::npos || !parseInt(item.substr(0, first), id)) return false;
        out.entries.push_back({static_cast<int>(id), item.substr(first + 1, second - first - 1) == "1",
                               item.substr(second + 1)});
    }
    if (parts.size() == 1) return true;
    if (parts.size() != 3 || parts[1].size() != 1 || parts[2].size() != 1) return false;
    std::string slots = parts[1][0];
    for (std::size_t start = 0; !slots.empty() && start <= slots.size();) {
        const auto comma = std::min(slots.find(',', start), slots.size());
        long long slot = 0;
        if (!parseInt(slots.substr(start, comma - start), slot) || slot < -1 ||
            slot >= static_cast<long long>(out.entries.size()))
            return false;
        out.slots.push_back(static_cast<int>(slot));
        start = comma + 1;
    }
    long long pool = 0;
    if (!parseInt(parts[2][0], pool)) return false;
    out.pool = pool;
    out.hasDraw = true;
    return true;
}

std::string nameOf(PPlayerItem p) { return p ? p->Name : std::string(); }
bool real(PPlayerItem p) { return p && p->ID > 0; }

std::string quote(const std::string& text) { return "'" + text + "'"; }

// Plays one tournament's journal lines on a copy of the state file's tournaments. Machines
// are only a means here: the replay does not follow the machines the journal names, so a match
// the journal decides is put on its machine whatever that machine was doing.
class Replayer {
public:
    Replayer(TRizaZive& engine, ReplayReport& out) : e_(engine), out_(out) {}

    void Difference(const std::string& where, const std::string& what) { out_.differences.push_back(where + ": " + what); }

    // A match a machine plays goes back to waiting; false when no machine plays it.
    bool Release(PGameItem g) {
        bool released = false;
        for (int i = 0; i < e_.Automaten().Count(); ++i) {
            TAutomatItem2& m = e_.Automaten()[i];
            if (m.FActiveGame != g) continue;
            g->State = gsWaiting;
            m.FActiveGame = nullptr;
            m.QueueChanged();
            released = true;
        }
        return released;
    }

    // Another machine playing one of `g`'s participants gives its match back.
    void ClearConflicts(const TGameItem& g, const TAutomatItem2* keep) {
        for (int i = 0; i < e_.Automaten().Count(); ++i) {
            TAutomatItem2& m = e_.Automaten()[i];
            const PGameItem active = m.FActiveGame;
            if (&m == keep || !active) continue;
            for (PPlayerItem p : {g.Player1, g.Player2})
                if (real(p) && ((real(active->Player1) && active->Player1->ID == p->ID) ||
                                (real(active->Player2) && active->Player2->ID == p->ID))) {
                    Release(active);
                    break;
                }
        }
    }

    TAutomatItem2* MachineOf(PGameItem g) {
        const int i = e_.MachineOfGame(g);
        return i < 0 ? nullptr : &e_.Automaten()[i];
    }

    // Every match feeding `g` that is still open is one no game was played in (the journal
    // would have decided it): its machine passes over it now.
    bool MakeReady(TGame& t, PGameItem g) {
        for (auto& round : t.FRounds)
            for (auto& f : round->Games)
                if ((f->NextGame == g || f->LoserGame == g) && f->State != gsFinished && !PassOver(t, f.get()))
                    return false;
        return g->isReady();
    }

    bool PassOver(TGame& t, PGameItem f) {
        if (!MakeReady(t, f)) return false;
        TAutomatItem2* m = MachineOf(f);
        if (!m) return false;
        ClearConflicts(*f, m);
        if (m->FActiveGame) Release(m->FActiveGame);
        auto& queue = m->FQueue;
        queue.erase(std::find(queue.begin(), queue.end(), f));
        queue.insert(queue.begin(), f);
        m->QueueChanged();
        m->AdvanceGame();
        return f->State == gsFinished;
    }

    // Puts `g` on its machine as the active match.
    TAutomatItem2* Take(TGame& t, PGameItem g) {
        if (!MakeReady(t, g)) return nullptr;
        TAutomatItem2* m = MachineOf(g);
        if (!m) return nullptr;
        if (m->FActiveGame == g) return m;
        ClearConflicts(*g, m);
        if (m->FActiveGame) Release(m->FActiveGame);
        m->SelectGame(g);
        return m->FActiveGame == g ? m : nullptr;
    }

    void Result(TGame& t, const JournalEntry& line, const std::string& where) {
        const PGameItem g = t.FindGame(line.match);
        if (!g) return Difference(where, "no match " + std::to_string(line.match));
        if (g->State == gsFinished) return Difference(where, "match " + std::to_string(line.match) + " was already decided");
        TAutomatItem2* m = Take(t, g);
        if (!m) return Difference(where, "match " + std::to_string(line.match) + " cannot be played yet");
        const int side = nameOf(g->Player1) == line.winner ? 1 : nameOf(g->Player2) == line.winner ? 2 : 0;
        if (side == 0)
            return Difference(where, quote(line.winner) + " does not play match " + std::to_string(line.match) + " (" +
                                         quote(nameOf(g->Player1)) + " against " + quote(nameOf(g->Player2)) + ")");
        if (!m->SetWinner(side)) return Difference(where, "the result of match " + std::to_string(line.match) + " was refused");
        if (nameOf(g->Loser) != line.loser)
            Difference(where, "the loser of match " + std::to_string(line.match) + " is " + quote(nameOf(g->Loser)) +
                                  ", the journal says " + quote(line.loser));
        m->AdvanceGame();
    }

    void Correct(TGame& t, const JournalEntry& line, const std::string& where) {
        const PGameItem g = t.FindGame(line.match);
        if (!g) return Difference(where, "no match " + std::to_string(line.match));
        // The matches the players moved on to may have been put on a machine here although
        // they were waiting in the program: give them back.
        for (CorrectionCheck check = CheckCorrection(t, *g);
             check.status == CorrectionStatus::Blocked && check.blocker->State == gsRunning;
             check = CheckCorrection(t, *g))
            if (!Release(check.blocker)) break;
        const Correction done = CorrectResult(t, line.match);
        if (done.status != CorrectionStatus::Allowed) {
            Difference(where, "the correction of match " + std::to_string(line.match) + " is refused" +
                                  (done.blocker ? " (match " + std::to_string(done.blocker->Number) + " is decided)" : ""));
        } else if (nameOf(done.winner) != line.winner) {
            Difference(where, "the correction of match " + std::to_string(line.match) + " makes " + quote(nameOf(done.winner)) +
                                  " the winner, the journal says " + quote(line.winner));
        }
        e_.WakeIdleMachines();
    }

    // Brings the field to what the line records after its change, with the same operation
    // the program used: a bye taken by a new participant is a late entry, a participant
    // turned into a bye or no longer active is a withdrawal, another participant in an
    // entry a replacement.
    void ChangeField(TGame& t, const Detail& want, const JournalEntry& line, const std::string& where) {
        const std::size_t before = t.FPlayers.size();
        // A late participant the program added as a fresh entry instead of taking a bye's:
        // its byes shared one entry, as they do after a restart (the state file gives every
        // bye side the first bye entry). The rebuilt tournament shares them the same way.
        for (std::size_t i = before; i < want.entries.size(); ++i)
            if (want.entries[i].id != 0) {
                ShareByes(t);
                break;
            }
        for (std::size_t i = 0; i < want.entries.size(); ++i) {
            const FieldEntry& w = want.entries[i];
            if (i >= before) {
                if (w.id != 0 && (i >= t.FPlayers.size() || t.FPlayers[i]->ID != w.id)) t.FillByeSlot(w.id, w.name);
                continue;
            }
            const TPlayerItem& p = *t.FPlayers[i];
            if (p.ID == w.id) {
                if (p.ID != 0 && !w.active && t.IsPlayerActive(p.ID)) t.RemovePlayer(p.ID);
            } else if (p.ID == 0) {
                t.FillByeSlot(w.id, w.name);
            } else if (w.id == 0) {
                t.RemovePlayer(p.ID);
            } else {
                t.ReplacePlayer(p.ID, w.id, w.name);
            }
        }
        bool same = t.FPlayers.size() == want.entries.size();
        for (std::size_t i = 0; same && i < want.entries.size(); ++i)
            same = t.FPlayers[i]->ID == want.entries[i].id && t.FPlayers[i]->Name == want.entries[i].name;
        if (!same) Difference(where, "the " + line.action + " does not give the field the journal records");
        e_.WakeIdleMachines();
    }

private:
    static void ShareByes(TGame& t) {
        PPlayerItem bye = nullptr;
        for (auto& p : t.FPlayers)
            if (p->ID == 0 && !bye) bye = p.get();
        if (!bye) return;
        for (auto& round : t.FRounds)
            for (auto& g : round->Games)
                for (PPlayerItem* side : {&g->Player1, &g->Player2, &g->Winner, &g->Loser})
                    if (*side && (*side)->ID == 0) *side = bye;
    }

    TRizaZive& e_;
    ReplayReport& out_;
};

// Takes every result out of `t` and seats the drawn first round again: `draw` from the
// start line, or (without one) the first round as the state file holds it.
void Redraw(TGame& t, const Detail* draw) {
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) {
            g->State = gsWaiting;
            g->Winner = g->Loser = nullptr;
            g->Duration = 0;
            if (g->RoundIndex > 0) g->Player1 = g->Player2 = nullptr;
        }
    if (draw) {
        t.FPlayers.clear();
        for (const FieldEntry& entry : draw->entries) {
            auto p = std::make_unique<TPlayerItem>();
            p->ID = entry.id;
            p->Name = entry.name;
            t.FPlayers.push_back(std::move(p));
        }
        std::size_t slot = 0;
        auto seat = [&](PPlayerItem& side) {
            const int index = slot < draw->slots.size() ? draw->slots[slot] : -1;
            side = index < 0 ? nullptr : t.FPlayers[static_cast<std::size_t>(index)].get();
            ++slot;
        };
        for (PGameItem g : firstRound(t)) {
            seat(g->Player1);
            seat(g->Player2);
        }
        t.FPrizePool = draw->pool;
    }
    for (auto& p : t.FPlayers) p->Points = p->Wins = p->Losses = 0;
    t.FWinner = t.FFirstLoser = nullptr;
    t.FRunning = true;
    t.FCurrentRound = 1;
    t.ReindexGames();
}

// `source` names where `state` comes from: the state file, or an ended tournament's kept file.
void Compare(const TGame& state, const TGame& replay, bool compareField, const std::string& source,
             ReplayReport& out) {
    const std::string where = "tournament " + quote(state.FName);
    auto differ = [&](const std::string& what) { out.differences.push_back(where + ": " + what); };
    if (state.FRunning != replay.FRunning)
        differ(source + " has it " + (state.FRunning ? "running" : "ended") + ", the journal " +
               (replay.FRunning ? "running" : "ended"));
    if (compareField) {
        const std::size_t n = std::max(state.FPlayers.size(), replay.FPlayers.size());
        for (std::size_t i = 0; i < n; ++i) {
            auto text = [](const auto& players, std::size_t k) {
                return k < players.size() ? quote(players[k]->Name) + " (" + std::to_string(players[k]->ID) + ")"
                                          : std::string("nobody");
            };
            const bool same = i < state.FPlayers.size() && i < replay.FPlayers.size() &&
                              state.FPlayers[i]->ID == replay.FPlayers[i]->ID &&
                              state.FPlayers[i]->Name == replay.FPlayers[i]->Name;
            if (!same)
                differ("entry " + std::to_string(i + 1) + " is " + text(state.FPlayers, i) + " in " + source + ", " +
                       text(replay.FPlayers, i) + " by the journal");
        }
    }
    for (const auto& r : replay.FPlayers) {
        if (r->ID <= 0) continue;
        const auto s = std::find_if(state.FPlayers.begin(), state.FPlayers.end(),
                                    [&](const auto& p) { return p->ID == r->ID && p->Name == r->Name; });
        if (s == state.FPlayers.end()) continue;  // named as a field difference
        auto count = [&](const char* what, int inState, int byJournal) {
            if (inState != byJournal)
                differ(quote(r->Name) + " has " + std::to_string(inState) + " " + what + " in " + source + ", " +
                       std::to_string(byJournal) + " by the journal");
        };
        count("points", (*s)->Points, r->Points);
        count("wins", (*s)->Wins, r->Wins);
        count("losses", (*s)->Losses, r->Losses);
    }
    for (const auto& round : state.FRounds)
        for (const auto& g : round->Games) {
            const PGameItem r = replay.FindGame(g->Number);
            if (!r) continue;
            const bool decidedS = g->State == gsFinished, decidedR = r->State == gsFinished;
            const std::string match = "match " + std::to_string(g->Number);
            if (decidedS != decidedR) {
                differ(match + " is " + (decidedS ? "decided" : "open") + " in " + source + ", " +
                       (decidedR ? "decided" : "open") + " by the journal");
                continue;
            }
            if (!decidedS) continue;
            if (nameOf(g->Winner) != nameOf(r->Winner) || nameOf(g->Loser) != nameOf(r->Loser))
                differ(match + ": " + quote(nameOf(g->Winner)) + " beat " + quote(nameOf(g->Loser)) +
                       " in " + source + ", " + quote(nameOf(r->Winner)) + " beat " + quote(nameOf(r->Loser)) +
                       " by the journal");
        }
    // The first loser takes the last place at the end; a restart must not lose him.
    auto loser = [](PPlayerItem p) { return p ? quote(p->Name) : std::string("nobody"); };
    if (loser(state.FFirstLoser) != loser(replay.FFirstLoser))
        differ("the first loser is " + loser(state.FFirstLoser) + " in " + source + ", " + loser(replay.FFirstLoser) +
               " by the journal");
    if (state.FPrizePool != replay.FPrizePool)
        differ("the prize pool is " + std::to_string(state.FPrizePool) + " in " + source + ", " +
               std::to_string(replay.FPrizePool) + " by the journal (1/10,000)");
}

bool fieldChange(const std::string& action) {
    return action == "late entry" || action == "withdrawal" || action == "replacement";
}

}  // namespace

std::string JournalField(const TGame& t) {
    std::string out;
    for (std::size_t i = 0; i < t.FPlayers.size(); ++i) {
        const TPlayerItem& p = *t.FPlayers[i];
        if (i) out += ';';
        out += std::to_string(p.ID) + ":" + (p.ID != 0 && t.IsPlayerActive(p.ID) ? "1" : "0") + ":" + escaped(p.Name);
    }
    return out;
}

std::string JournalDraw(const TGame& t) {
    std::string slots;
    auto indexOf = [&](PPlayerItem p) {
        for (std::size_t i = 0; i < t.FPlayers.size(); ++i)
            if (t.FPlayers[i].get() == p) return static_cast<int>(i);
        return -1;
    };
    for (PGameItem g : firstRound(t)) {
        if (!slots.empty()) slots += ',';
        slots += std::to_string(indexOf(g->Player1)) + "," + std::to_string(indexOf(g->Player2));
    }
    return JournalField(t) + "|" + slots + "|" + std::to_string(t.FPrizePool);
}

bool ReplayJournal(const std::vector<JournalEntry>& journal, std::string_view stateBytes, int machines,
                   ReplayReport& out, std::string& error, const std::vector<std::string>* keptEnded) {
    // Each tournament's last start in the journal; what came before it belongs to an earlier run.
    std::map<std::string, std::size_t> starts;
    for (std::size_t i = 0; i < journal.size(); ++i)
        if (journal[i].action == "start") starts[journal[i].tournament] = i;

    // The kept ended tournaments, one file each, the newest of a name last: each is loaded twice
    // (as kept, and to be played again), with as many machines as its matches name.
    std::vector<std::unique_ptr<TRizaZive>> kept;
    if (keptEnded)
        for (const std::string& bytes : *keptEnded) {
            auto holder = std::make_unique<TRizaZive>();
            if (!LoadStateFromBytes(*holder, bytes) || holder->GameCount() != 1) {
                error = "a kept ended tournament cannot be read whole";
                return false;
            }
            for (int m : holder->Game(0)->FMachines) machines = std::max(machines, m + 1);
            kept.push_back(std::move(holder));
        }

    TRizaZive state, replay;
    for (int i = 0; i < machines; ++i) {
        state.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        replay.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
    }
    if (!LoadStateFromBytes(state, stateBytes) || !LoadStateFromBytes(replay, stateBytes)) {
        error = "the state file cannot be read whole";
        return false;
    }
    auto held = [](const TRizaZive& engine, const std::string& name) {
        for (int i = 0; i < engine.GameCount(); ++i)
            if (engine.Game(i)->FName == name) return true;
        return false;
    };
    auto adopt = [](TRizaZive& engine, std::unique_ptr<TGame> t) {
        t->FOwner = &engine;
        t->FIndex = engine.GameCount();
        t->ReindexGames();
        engine.FGames.push_back(std::move(t));
    };
    // A kept tournament the journal started is played again beside the running ones (it
    // shared their machines); the one it was kept as ends as a restart ends it, with its
    // standings. The state file's running tournament of the same name is the later run.
    // name -> where the ended tournament was found: compared ended, with its standings.
    std::map<std::string, std::string> keptNames;
    // One whose file could not be written yet is carried in the state file as it stood before
    // its standings, all its places decided.
    for (auto& t : state.FGames)
        if (t->FRunning && t->PlacesDecided()) {
            t->FRunning = false;
            t->FWinner = t->FinalWinner();
            t->ShowStandings();
            keptNames[t->FName] = "the state file";
        }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const std::string name = (*it)->Game(0)->FName;
        if (starts.find(name) == starts.end()) {
            out.notes.push_back("tournament " + quote(name) + ": kept as ended, not started in this journal, not replayed");
            continue;
        }
        if (held(state, name) || keptNames.count(name)) {
            out.notes.push_back("tournament " + quote(name) + ": an earlier run kept as ended, not replayed");
            continue;
        }
        std::string bytes = SaveStateToBytes(**it);
        TRizaZive again;
        if (!LoadStateFromBytes(again, bytes) || again.GameCount() != 1) {
            out.notes.push_back("tournament " + quote(name) + ": its kept file does not read back, not replayed");
            continue;
        }
        keptNames[name] = "the kept file";
        adopt(replay, std::move(again.FGames.front()));
        std::unique_ptr<TGame> ended = std::move((*it)->FGames.front());
        (*it)->FGames.clear();
        ended->FRunning = false;
        ended->FWinner = ended->FinalWinner();
        ended->ShowStandings();
        adopt(state, std::move(ended));
    }

    // Tournaments the journal started and neither ended nor deleted are in the state file.
    for (const auto& [name, start] : starts) {
        bool gone = false;
        for (std::size_t i = start + 1; i < journal.size(); ++i)
            gone = gone || (journal[i].tournament == name &&
                            (journal[i].action == "game end" || journal[i].action == "deletion"));
        if (!gone && !held(state, name))
            out.differences.push_back("tournament " + quote(name) +
                                      ": started in the journal, neither ended nor deleted, but not in the state file");
        // The last line of a tournament that ended stays the ending when its tab was kept.
        bool ended = false;
        for (std::size_t i = start + 1; i < journal.size(); ++i)
            if (journal[i].tournament == name && (journal[i].action == "game end" || journal[i].action == "deletion"))
                ended = journal[i].action == "game end";
        if (keptEnded && ended && !held(state, name))
            out.notes.push_back("tournament " + quote(name) +
                                ": ended in the journal, but no ended tournament is kept for it; not compared");
    }

    std::map<std::string, TGame*> replayed;
    std::map<std::string, bool> fieldKnown;
    for (int i = 0; i < replay.GameCount(); ++i) {
        TGame& t = *replay.Game(i);
        const auto start = starts.find(t.FName);
        if (start == starts.end()) {
            out.notes.push_back("tournament " + quote(t.FName) + ": not started in this journal, not replayed");
            continue;
        }
        Detail draw;
        const std::string& detail = journal[start->second].detail;
        const bool hasDraw = !detail.empty() && parseDetail(detail, draw) && draw.hasDraw;
        if (!hasDraw)
            out.notes.push_back("tournament " + quote(t.FName) +
                                ": the journal does not record the draw; the first round is taken from the state file");
        Redraw(t, hasDraw ? &draw : nullptr);
        replayed[t.FName] = &t;
        fieldKnown[t.FName] = true;
    }
    // The machines start again from the redrawn brackets.
    for (int i = 0; i < replay.Automaten().Count(); ++i) {
        TAutomatItem2& m = replay.Automaten()[i];
        if (m.FActiveGame) m.FActiveGame->State = gsWaiting;
        m.FActiveGame = nullptr;
    }
    replay.DistributeGames();
    replay.WakeIdleMachines();

    Replayer player(replay, out);
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalEntry& line = journal[i];
        const auto it = replayed.find(line.tournament);
        if (it == replayed.end() || i <= starts[line.tournament]) continue;
        TGame& t = *it->second;
        const std::string where = "journal entry " + std::to_string(i + 1) + " (" + line.action + ", tournament " +
                                  quote(line.tournament) + (line.match > 0 ? ", match " + std::to_string(line.match) : "") + ")";
        ++out.lines;
        if (line.action == "result") {
            player.Result(t, line, where);
        } else if (line.action == "correction") {
            player.Correct(t, line, where);
        } else if (fieldChange(line.action)) {
            Detail field;
            if (line.detail.empty() || !parseDetail(line.detail, field)) {
                out.notes.push_back(where + ": the line does not record the field; the field is not compared");
                fieldKnown[t.FName] = false;
            } else {
                player.ChangeField(t, field, line, where);
            }
        } else if (line.action == "deletion") {
            player.Difference(where, "deleted in the journal but still in the state file");
        } else if (line.action != "game end") {
            --out.lines;
        }
    }

    // The rebuilt tournaments are compared as the state file would give them back (a file
    // written before it kept the winner of each match has them recovered from who moved on).
    TRizaZive reread;
    for (int i = 0; i < machines; ++i) reread.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
    if (!LoadStateFromBytes(reread, SaveStateToBytes(replay))) {
        error = "the rebuilt tournaments cannot be written as a state file";
        return false;
    }
    for (const auto& [name, t] : replayed) {
        ++out.tournaments;
        if (const auto ended = keptNames.find(name); ended != keptNames.end()) {
            // The state file lets go of an ended tournament: compared with its kept file.
            for (int i = 0; i < state.GameCount(); ++i)
                if (state.Game(i)->FName == name) Compare(*state.Game(i), *t, fieldKnown[name], ended->second, out);
            continue;
        }
        const TGame* rebuilt = nullptr;
        for (int i = 0; i < reread.GameCount(); ++i)
            if (reread.Game(i)->FName == name) rebuilt = reread.Game(i);
        if (!rebuilt) {
            out.differences.push_back("tournament " + quote(name) +
                                      ": ended by the journal, running in the state file");
            continue;
        }
        for (int i = 0; i < state.GameCount(); ++i)
            if (state.Game(i)->FName == name) Compare(*state.Game(i), *rebuilt, fieldKnown[name], "the state file", out);
    }
    return true;
}

}  // namespace rz
