// The tournament state file: the running tournaments as a flat sequence of tagged values.

#include "engine/state_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/rizazive.h"
#include "engine/zv_file_stream.h"

namespace rz {

namespace {

// Tags of the state file.
enum : std::uint16_t {
    tagHeader = 0xFFFF,
    tagGameBegin = 0xF000,
    tagName = 0xF001,
    tagMatchCount = 0xF002,
    tagCurrentRound = 0xF003,
    tagMatchBegin = 0xF004,
    tagRoundCount = 0xF005,
    tagDoubleKO = 0xF006,
    tagEntryFee = 0xF007,
    tagPrizePool = 0xF008,
    tagPrizeShare1 = 0xF009,  // F009 … F00D: shares of ranks 1 … 5
    tagMachine = 0xF00E,
    tagRunning = 0xF00F,
    tagSpacing = 0xF010,
    tagGameSort = 0xF011,
    tagSex = 0xF012,
    tagGameEnd = 0xF0FE,

    tagEntryBegin = 0xD000,
    tagEntryID = 0xD001,
    tagEntryName = 0xD002,
    tagEntryReserved1 = 0xD003,  // D003 … D005
    tagEntryPoints = 0xD006,
    tagEntryWins = 0xD007,
    tagEntryLosses = 0xD008,
    tagEntryEnd = 0xD0FE,

    tagVisible = 0xE000,
    tagPlayer1 = 0xE001,
    tagPlayer2 = 0xE002,
    tagMachineSlot = 0xE003,
    tagNumber = 0xE004,
    tagTargetX = 0xE005,
    tagTargetY = 0xE006,
    tagTargetAlpha = 0xE007,
    tagTargetDetail = 0xE008,
    tagRound = 0xE009,
    tagState = 0xE00A,
    tagNextGame = 0xE00B,
    tagLoserGame = 0xE00C,
    tagReducedScore = 0xE00D,
    tagFinal = 0xE00E,
    tagQueueKey = 0xE00F,
    tagPlaceText = 0xE010,
    tagPlaceName = 0xE011,
    tagPlaceLabel = 0xE012,
    tagDuration = 0xE013,
    tagKind = 0xE016,
    tagCaption = 0xE017,
    tagMatchEnd = 0xE0FE,
    tagMatchSkip4 = 0xEFFF,
};

// The run stamp travels in the first match block as three values of the tag every reader
// skips with its 4-byte payload: this marker, then the stamp's high and low halves. Readers
// that do not know it read the file as before.
constexpr std::int32_t kRunStampMarker = 0x534E5552;  // "RUNS"
// Two more groups of the same tag, each a marker and one value, after the run stamp (readers
// before them look at the first value only): the first match block names the tournament's
// first real loser by contact number (left out while nobody has lost), and the block of
// every decided match the side that won it (1 or 2), which its successors do not always
// show (the final, the third-place match). A file without them is read as before: no first
// loser, the winners recovered from where the players went.
constexpr std::int32_t kFirstLoserMarker = 0x54534F4C;  // "LOST"
constexpr std::int32_t kWinnerMarker = 0x534E4957;      // "WINS"

// No bracket the engine builds comes near this many rounds; a larger count is damage.
constexpr int kMaxRounds = 1024;
// The engine never holds more tournaments at once.
constexpr int kMaxTournaments = 3;

// ---------------------------------------------------------------- writing

void writeEntry(TzvFileStream& s, const TPlayerItem& p) {
    s.WriteTag(tagEntryBegin);
    s.WriteTagWord(tagEntryID, p.ID);
    s.WriteTagString(tagEntryName, p.Name);
    for (int i = 0; i < 3; ++i) s.WriteTagWord(static_cast<std::uint16_t>(tagEntryReserved1 + i), p.Reserved[i]);
    s.WriteTagInteger(tagEntryPoints, p.Points);
    s.WriteTagInteger(tagEntryWins, p.Wins);
    s.WriteTagInteger(tagEntryLosses, p.Losses);
    s.WriteTag(tagEntryEnd);
}

// `first`: the tournament's first match block, which carries its run stamp and first loser.
void writeMatch(TzvFileStream& s, const TGameItem& g, const TGame* first) {
    s.WriteTag(tagMatchBegin);
    s.WriteTagBoolean(tagVisible, g.Visible);
    if (g.Player1) s.WriteTagWord(tagPlayer1, g.Player1->ID);
    if (g.Player2) s.WriteTagWord(tagPlayer2, g.Player2->ID);
    s.WriteTagWord(tagMachineSlot, g.MachineSlot);
    s.WriteTagWord(tagNumber, g.Number);
    s.WriteTagSingle(tagTargetX, g.TargetX);
    s.WriteTagSingle(tagTargetY, g.TargetY);
    s.WriteTagSingle(tagTargetAlpha, g.TargetAlpha);
    s.WriteTagSingle(tagTargetDetail, g.TargetDetail);
    s.WriteTagWord(tagRound, g.Round);
    s.WriteTagWord(tagState, g.State);
    if (g.NextGame) s.WriteTagWord(tagNextGame, g.NextGame->Number);
    if (g.LoserGame) s.WriteTagWord(tagLoserGame, g.LoserGame->Number);
    s.WriteTagBoolean(tagReducedScore, g.ReducedScore);
    s.WriteTagBoolean(tagFinal, g.Final);
    s.WriteTagBoolean(tagVisible, g.Visible);
    s.WriteTagSingle(tagQueueKey, g.QueueKey);
    s.WriteTagString(tagPlaceText, g.PlaceText);
    s.WriteTagString(tagPlaceName, g.PlaceName);
    s.WriteTagString(tagPlaceLabel, g.PlaceLabel);
    s.WriteTagInteger(tagDuration, g.Duration);
    s.WriteTagWord(tagKind, g.Kind);
    s.WriteTagString(tagCaption, g.Caption);
    if (first && first->FRunStamp != 0) {
        const std::uint64_t runStamp = first->FRunStamp;
        s.WriteTagInteger(tagMatchSkip4, kRunStampMarker);
        s.WriteTagInteger(tagMatchSkip4, static_cast<std::int32_t>(static_cast<std::uint32_t>(runStamp >> 32)));
        s.WriteTagInteger(tagMatchSkip4, static_cast<std::int32_t>(static_cast<std::uint32_t>(runStamp)));
    }
    if (first && first->FFirstLoser) {
        s.WriteTagInteger(tagMatchSkip4, kFirstLoserMarker);
        s.WriteTagInteger(tagMatchSkip4, first->FFirstLoser->ID);
    }
    if (g.State == gsFinished && g.Winner && (g.Winner == g.Player1 || g.Winner == g.Player2)) {
        s.WriteTagInteger(tagMatchSkip4, kWinnerMarker);
        s.WriteTagInteger(tagMatchSkip4, g.Winner == g.Player1 ? 1 : 2);
    }
    s.WriteTag(tagMatchEnd);
}

void writeTournament(TzvFileStream& s, const TGame& t) {
    s.WriteTag(tagGameBegin);
    s.WriteTagString(tagName, t.FName);
    s.WriteTagWord(tagSex, t.FSex);
    s.WriteTagWord(tagMatchCount, t.FMatchCount);
    s.WriteTagWord(tagCurrentRound, t.FCurrentRound);
    s.WriteTagWord(tagRoundCount, static_cast<int>(t.FRounds.size()));
    s.WriteTagBoolean(tagDoubleKO, t.FDoubleKO);
    s.WriteTagBoolean(tagSpacing, t.FSpacing);
    s.WriteTagWord(tagGameSort, t.FGameSort);
    s.WriteTagInt64(tagEntryFee, t.FEntryFee);
    s.WriteTagInt64(tagPrizePool, t.FPrizePool);
    for (std::size_t i = 0; i < t.FPrizeShare.size(); ++i)
        s.WriteTagWord(static_cast<std::uint16_t>(tagPrizeShare1 + i), t.FPrizeShare[i]);
    for (int m : t.FMachines) s.WriteTagWord(tagMachine, m);
    for (const auto& p : t.FPlayers) writeEntry(s, *p);
    // Successors live in later rounds: written first, the reader can resolve every link
    // when it meets it.
    bool first = true;
    for (auto round = t.FRounds.rbegin(); round != t.FRounds.rend(); ++round)
        for (auto g = (*round)->Games.rbegin(); g != (*round)->Games.rend(); ++g) {
            writeMatch(s, **g, first ? &t : nullptr);
            first = false;
        }
    s.WriteTag(tagGameEnd);
}

// ---------------------------------------------------------------- reading

// Tags that open or close a tournament, an entry or a match block. Met inside a block that
// was not closed, they mean the block was cut short: reading goes on from that tag, so
// the rest of the file is not swallowed by the damaged block.
bool opensOrClosesBlock(std::uint16_t tag) {
    return tag == tagGameBegin || tag == tagGameEnd || tag == tagEntryBegin || tag == tagMatchBegin;
}

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// Reads one tournament block (after its F000) into a tournament that is not yet part of
// the engine, so a block that turns out damaged can be dropped whole.
class TournamentReader {
public:
    TournamentReader(TRizaZive& engine, TzvFileStream& stream)
        : s(stream), t(std::make_unique<TGame>(&engine)), engine_(engine) {
        t->FRunning = true;
        t->FBuilt = true;
        t->FCurrentRound = 0;
    }

    // The restored tournament, or nil when the block was damaged. Always reads up to the
    // block's end tag (or the end of the file), so the next block can still be read.
    std::unique_ptr<TGame> Read() {
        bool closed = false;
        while (!closed && !s.AtEnd()) {
            const std::size_t at = s.Position();
            const std::uint16_t tag = s.ReadTag();
            if (s.Failed()) break;
            if (tag == tagGameBegin) {  // the next tournament: this one was never closed
                s.Seek(at);
                break;
            }
            switch (tag) {
                case tagGameEnd: closed = true; break;
                case tagName: t->FName = s.ReadString(); break;
                case tagSex: t->FSex = s.ReadWord(); break;
                case tagMatchCount: s.ReadWord(); break;
                case tagCurrentRound: t->FCurrentRound = s.ReadWord(); break;
                case tagRoundCount: readRounds(); break;
                case tagDoubleKO: t->FDoubleKO = s.ReadBoolean(); break;
                case tagSpacing: t->FSpacing = s.ReadBoolean(); break;
                case tagGameSort: t->FGameSort = s.ReadWord(); break;
                case tagEntryFee: t->FEntryFee = s.ReadInt64(); break;
                case tagPrizePool: t->FPrizePool = s.ReadInt64(); break;
                case tagPrizeShare1:
                case tagPrizeShare1 + 1:
                case tagPrizeShare1 + 2:
                case tagPrizeShare1 + 3:
                case tagPrizeShare1 + 4: t->FPrizeShare[tag - tagPrizeShare1] = s.ReadWord(); break;
                case tagMachine: t->FMachines.push_back(s.ReadWord()); break;
                case tagRunning: t->FRunning = s.ReadBoolean(); break;
                case tagEntryBegin: readEntry(); break;
                case tagMatchBegin: readMatch(); break;
                default: break;  // a tag without meaning here; its payload, if any, is not skipped
            }
        }
        if (!closed || s.Failed() || damaged) return nullptr;
        if (!finish()) return nullptr;
        return std::move(t);
    }

private:
    void readRounds() {
        const int n = s.ReadWord();
        // A second count would renumber rounds that already hold matches.
        if (!t->FRounds.empty() || n > kMaxRounds) {
            damaged = true;
            return;
        }
        for (int i = 1; i <= n; ++i) {
            auto round = std::make_unique<TRoundItem>();
            round->Number = i;
            t->FRounds.push_back(std::move(round));
        }
    }

    void readEntry() {
        auto p = std::make_unique<TPlayerItem>();
        bool closed = false;
        while (!closed && !s.AtEnd()) {
            const std::size_t at = s.Position();
            const std::uint16_t tag = s.ReadTag();
            if (s.Failed()) break;
            if (opensOrClosesBlock(tag)) {
                s.Seek(at);
                break;
            }
            switch (tag) {
                case tagEntryEnd: closed = true; break;
                case tagEntryID: p->ID = s.ReadWord(); break;
                case tagEntryName: p->Name = s.ReadString(); break;
                case tagEntryReserved1:
                case tagEntryReserved1 + 1:
                case tagEntryReserved1 + 2: p->Reserved[tag - tagEntryReserved1] = s.ReadWord(); break;
                case tagEntryPoints: p->Points = s.ReadInteger(); break;
                case tagEntryWins: p->Wins = s.ReadInteger(); break;
                case tagEntryLosses: p->Losses = s.ReadInteger(); break;
                default: break;
            }
        }
        if (!closed) damaged = true;
        // Sides refer to the first entry with their contact number, so all byes (number 0)
        // of a restored tournament share one entry.
        byId_.emplace(p->ID, p.get());
        t->FPlayers.push_back(std::move(p));
    }

    // A side or a successor given by number: resolved against what has been read so far.
    template <typename Map>
    static auto lookup(const Map& map, int key) -> typename Map::mapped_type {
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }

    void readMatch() {
        auto g = std::make_unique<TGameItem>();
        g->Tournament = t.get();
        g->X = g->Y = g->Alpha = g->Detail = 0;
        g->TargetX = g->TargetY = g->TargetAlpha = g->TargetDetail = 0;
        int roundTags = 0;
        int state = gsWaiting;
        int winnerSide = 0;
        std::vector<std::int32_t> skipped;
        bool broken = false;
        bool closed = false;
        auto side = [&](PPlayerItem& slot) {
            slot = lookup(byId_, s.ReadWord());
            if (!slot) broken = true;
        };
        auto successor = [&](TGameItem*& link) {
            link = lookup(byNumber_, s.ReadWord());
            if (!link) broken = true;
        };
        while (!closed && !s.AtEnd()) {
            const std::size_t at = s.Position();
            const std::uint16_t tag = s.ReadTag();
            if (s.Failed()) break;
            if (opensOrClosesBlock(tag)) {
                s.Seek(at);
                break;
            }
            switch (tag) {
                case tagMatchEnd: closed = true; break;
                case tagVisible: g->Visible = s.ReadBoolean(); break;
                case tagPlayer1: side(g->Player1); break;
                case tagPlayer2: side(g->Player2); break;
                case tagMachineSlot: g->MachineSlot = s.ReadWord(); break;
                case tagNumber: g->Number = s.ReadWord(); break;
                case tagTargetX: g->X = g->TargetX = finiteOrZero(s.ReadSingle()); break;
                case tagTargetY: g->Y = g->TargetY = finiteOrZero(s.ReadSingle()); break;
                case tagTargetAlpha: g->Alpha = g->TargetAlpha = finiteOrZero(s.ReadSingle()); break;
                case tagTargetDetail: g->Detail = g->TargetDetail = finiteOrZero(s.ReadSingle()); break;
                case tagRound:
                    g->Round = s.ReadWord();
                    ++roundTags;
                    break;
                case tagState: state = s.ReadWord(); break;
                case tagNextGame: successor(g->NextGame); break;
                case tagLoserGame: successor(g->LoserGame); break;
                case tagReducedScore: g->ReducedScore = s.ReadBoolean(); break;
                case tagFinal: g->Final = s.ReadBoolean(); break;
                case tagQueueKey: g->QueueKey = finiteOrZero(s.ReadSingle()); break;
                case tagPlaceText: g->PlaceText = s.ReadString(); break;
                case tagPlaceName: g->PlaceName = s.ReadString(); break;
                case tagPlaceLabel: g->PlaceLabel = s.ReadString(); break;
                case tagDuration: g->Duration = s.ReadInteger(); break;
                case tagKind: g->Kind = s.ReadWord(); break;
                case tagCaption: g->Caption = s.ReadString(); break;
                case tagMatchSkip4: skipped.push_back(s.ReadInteger()); break;
                default: break;
            }
        }
        // A match belongs to exactly one of the announced rounds, and its number names it
        // in the queues and in the links of the matches read after it.
        if (!closed || broken || roundTags != 1 || g->Round < 1 || g->Round > static_cast<int>(t->FRounds.size()) ||
            state > gsRunning || byNumber_.count(g->Number) != 0) {
            damaged = true;
            return;
        }
        for (std::size_t i = 0; i < skipped.size();) {
            const std::int32_t marker = skipped[i];
            if (marker == kRunStampMarker && i + 2 < skipped.size()) {
                if (t->FRunStamp == 0)
                    t->FRunStamp = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(skipped[i + 1])) << 32) |
                                   static_cast<std::uint32_t>(skipped[i + 2]);
                i += 3;
            } else if (marker == kFirstLoserMarker && i + 1 < skipped.size()) {
                firstLoserId_ = skipped[i + 1];
                i += 2;
            } else if (marker == kWinnerMarker && i + 1 < skipped.size()) {
                winnerSide = skipped[i + 1];
                i += 2;
            } else {
                ++i;
            }
        }
        // No machine is playing after a restart: a running match waits again.
        g->State = state == gsRunning ? gsWaiting : static_cast<std::uint8_t>(state);
        if (g->State == gsFinished && (winnerSide == 1 || winnerSide == 2)) {
            g->Winner = winnerSide == 1 ? g->Player1 : g->Player2;
            g->Loser = winnerSide == 1 ? g->Player2 : g->Player1;
        }
        byNumber_.emplace(g->Number, g.get());
        t->FRounds[static_cast<std::size_t>(g->Round - 1)]->Games.push_back(std::move(g));
    }

    // Checks what only the whole block shows and derives what the file does not carry.
    bool finish() {
        // The matches of a round were written from the last to the first.
        for (auto& round : t->FRounds) std::reverse(round->Games.begin(), round->Games.end());
        if (t->FMachines.empty()) return false;
        std::unordered_map<const TGameItem*, int> feeders;
        int matches = 0;
        for (auto& round : t->FRounds)
            for (auto& g : round->Games) {
                ++matches;
                if (g->MachineSlot >= static_cast<int>(t->FMachines.size())) return false;
                for (TGameItem* next : {g->NextGame, g->LoserGame}) {
                    if (!next) continue;
                    // Winners and losers move on to a later round; the write order relies on it.
                    if (next->Round <= g->Round || ++feeders[next] > 2) return false;
                }
            }
        t->FMatchCount = matches;
        for (auto& round : t->FRounds)
            for (auto& g : round->Games) {
                const int machine = t->FMachines[static_cast<std::size_t>(g->MachineSlot)];
                if (engine_.Automaten().Valid(machine)) g->MachineName = engine_.Automaten()[machine].FName;
                if (g->State == gsFinished && !g->Winner) restoreResult(*g);
            }
        // The first loser is an entry like any side: the first one with his contact number.
        if (firstLoserId_ > 0) t->FFirstLoser = lookup(byId_, firstLoserId_);
        return true;
    }

    // A file written before the winners were kept has no winner and loser per match; where a
    // successor shows who moved on, they are recovered, so the standings can name the players
    // of decided matches.
    static void restoreResult(TGameItem& g) {
        if (!g.hasBothSides()) return;
        auto holds = [](const TGameItem* m, PPlayerItem p) { return m && (m->Player1 == p || m->Player2 == p); };
        PPlayerItem winner = nullptr;
        if (g.Player1 != g.Player2) {
            // Who went down to the loser's match lost: that is proof. Who went on is not always:
            // in a double knockout the winners' final's two players can meet again in the final.
            const bool down1 = holds(g.LoserGame, g.Player1), down2 = holds(g.LoserGame, g.Player2);
            const bool on1 = holds(g.NextGame, g.Player1), on2 = holds(g.NextGame, g.Player2);
            if (down1 != down2)
                winner = down2 ? g.Player1 : g.Player2;
            else if (on1 != on2)
                winner = on1 ? g.Player1 : g.Player2;
        }
        if (!winner) return;
        g.Winner = winner;
        g.Loser = winner == g.Player1 ? g.Player2 : g.Player1;
    }

    TzvFileStream& s;
    std::unique_ptr<TGame> t;
    TRizaZive& engine_;
    bool damaged = false;
    int firstLoserId_ = 0;
    std::unordered_map<int, PPlayerItem> byId_;
    std::unordered_map<int, TGameItem*> byNumber_;
};

}  // namespace

std::string SaveStateToBytes(const TRizaZive& engine) {
    TzvFileStream s;
    s.WriteTagString(tagHeader, kStateHeader);
    for (const auto& t : engine.FGames)
        if (t->FRunning) writeTournament(s, *t);
    return s.Bytes();
}

std::string SaveGameToBytes(const TGame& game) {
    // The standings have taken the bracket's matches for their cards, so the bracket no
    // longer reads back; what booking the ending needs is the tournament's values, its
    // entries in final order and its stamp, carried by one decided match of one round.
    TGame kept(game.FOwner);
    kept.FName = game.FName;
    kept.FSex = game.FSex;
    kept.FDoubleKO = game.FDoubleKO;
    kept.FSpacing = game.FSpacing;
    kept.FGameSort = game.FGameSort;
    kept.FEntryFee = game.FEntryFee;
    kept.FPrizePool = game.FPrizePool;
    kept.FPrizeShare = game.FPrizeShare;
    kept.FRunStamp = game.FRunStamp;
    kept.FMachines = game.FMachines.empty() ? std::vector<int>{0} : game.FMachines;
    kept.FCurrentRound = 1;
    kept.FMatchCount = 1;
    for (const auto& p : game.FPlayers) kept.FPlayers.push_back(std::make_unique<TPlayerItem>(*p));
    auto round = std::make_unique<TRoundItem>();
    round->Number = 1;
    auto match = std::make_unique<TGameItem>();
    match->Number = 1;
    match->Round = 1;
    match->State = gsFinished;
    match->Tournament = &kept;
    round->Games.push_back(std::move(match));
    kept.FRounds.push_back(std::move(round));
    TzvFileStream s;
    s.WriteTagString(tagHeader, kStateHeader);
    writeTournament(s, kept);
    return s.Bytes();
}

bool SaveState(const TRizaZive& engine, const std::string& fileName) {
    TzvFileStream s(SaveStateToBytes(engine));
    return s.SaveToFile(fileName);
}

namespace {

bool loadFromStream(TRizaZive& engine, TzvFileStream& s) {
    bool complete = true;
    // Every file the program writes opens with the header value, even one without
    // tournaments; an empty file or one that opens otherwise was cut off or overwritten.
    bool header = false;
    while (!s.AtEnd()) {
        const std::uint16_t tag = s.ReadTag();
        if (s.Failed()) {
            complete = false;
            break;
        }
        if (!header && tag != tagHeader) complete = false;
        header = true;
        if (tag == tagHeader) {
            s.ReadString();
            if (s.Failed()) complete = false;
            continue;
        }
        if (tag != tagGameBegin) {  // not a state file, or damaged between blocks
            complete = false;
            break;
        }
        std::unique_ptr<TGame> t = TournamentReader(engine, s).Read();
        if (!t) {
            complete = false;
            continue;
        }
        // Tournament names tell the matches of different tournaments apart in the machine
        // queues, and no more tournaments run at once than the engine allows.
        const bool duplicate = std::any_of(engine.FGames.begin(), engine.FGames.end(),
                                           [&](const auto& other) { return other->FName == t->FName; });
        if (duplicate || engine.GameCount() >= kMaxTournaments) {
            complete = false;
            continue;
        }
        t->FIndex = engine.GameCount();
        t->ReindexGames();
        engine.FGames.push_back(std::move(t));
    }
    if (!header) complete = false;
    // The queues are rebuilt even after damage, or the restored tournaments could not be played.
    engine.DistributeGames();
    return complete;
}

}  // namespace

bool LoadStateFromBytes(TRizaZive& engine, std::string_view bytes) {
    engine.ClearGames();
    TzvFileStream s{std::string(bytes)};
    return loadFromStream(engine, s);
}

bool LoadState(TRizaZive& engine, const std::string& fileName) {
    engine.ClearGames();
    TzvFileStream s;
    if (!s.LoadFromFile(fileName)) return false;
    return loadFromStream(engine, s);
}

}  // namespace rz
