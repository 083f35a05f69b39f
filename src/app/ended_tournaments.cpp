#include "app/ended_tournaments.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>

#include "base/atomic_file.h"
#include "base/damaged_file.h"
#include "engine/state_file.h"

namespace rz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "rizazive.";
constexpr const char* kSuffix = ".ended";
constexpr const char* kLaterSuffix = ".ended.later";
constexpr std::size_t kTimeDigits = 14;  // YYYYMMDDhhmmss
constexpr std::size_t kStampDigits = 16;

// The standings bonus of places 1 to 3, which ShowStandings gives to a field of five or more.
constexpr int kBonus[3] = {10, 5, 2};

std::string timeText(TDateTime at) {
    DateTimeParts p;
    decodeDateTime(at, p);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return text;
}

std::string stampText(std::uint64_t stamp) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stamp));
    return text;
}

// A match of the losers' way: a loser moves into it, or a match of the losers' way feeds it.
bool onLosersWay(const TGame& t, const TGameItem* g, int depth = 0) {
    if (depth > 64) return false;
    for (const auto& round : t.FRounds)
        for (const auto& m : round->Games) {
            if (m->LoserGame == g) return true;
            if (m->NextGame == g && onLosersWay(t, m.get(), depth + 1)) return true;
        }
    return false;
}

// The kind the bracket gave a match before its standings card made it a plain one.
int kindBeforeCard(const TGame& t, const TGameItem& g) {
    if (g.Caption == kCaptionFinal) return gkFinal;
    if (onLosersWay(t, &g)) return gkLosers;
    if (g.Caption == kCaptionSemiFinal) return gkSemiFinal;
    if (g.Caption == kCaptionQuarterFinal) return gkQuarterFinal;
    return gkNormal;
}

// The ended tournament as it stood before ShowStandings: every match back in its round with
// its kind, no cards, the entries without the bonus (in their final order), written as running
// so the state file's writer keeps its bracket.
std::unique_ptr<TGame> beforeStandings(const TGame& t, TRizaZive& owner) {
    auto c = std::make_unique<TGame>(&owner);
    c->FName = t.FName;
    c->FSex = t.FSex;
    c->FDoubleKO = t.FDoubleKO;
    c->FSpacing = t.FSpacing;
    c->FGameSort = t.FGameSort;
    c->FEntryFee = t.FEntryFee;
    c->FPrizePool = t.FPrizePool;
    c->FPrizeShare = t.FPrizeShare;
    c->FRunStamp = t.FRunStamp;
    c->FMachines = t.FMachines.empty() ? std::vector<int>{0} : t.FMachines;
    c->FCurrentRound = t.FCurrentRound;
    c->FMatchCount = t.FMatchCount;
    c->FRunning = true;
    c->FBuilt = true;

    std::unordered_map<const TPlayerItem*, PPlayerItem> players;
    for (const auto& p : t.FPlayers) {
        c->FPlayers.push_back(std::make_unique<TPlayerItem>(*p));
        players[p.get()] = c->FPlayers.back().get();
    }
    if (t.FPlayers.size() >= 5) {
        const auto places = t.StandingsPlayers();
        for (std::size_t i = 0; i < 3; ++i)
            if (places[i]) players[places[i]]->Points -= kBonus[i];
    }
    auto player = [&](PPlayerItem p) -> PPlayerItem { return p ? players[p] : nullptr; };
    c->FFirstLoser = player(t.FFirstLoser);

    std::unordered_map<const TGameItem*, TGameItem*> games;
    for (std::size_t r = 0; r < t.FRounds.size(); ++r) {
        auto round = std::make_unique<TRoundItem>();
        round->Number = t.FRounds[r]->Number;
        for (const auto& g : t.FRounds[r]->Games) {
            auto m = std::make_unique<TGameItem>(*g);
            m->Tournament = c.get();
            m->Round = static_cast<int>(r) + 1;
            m->Player1 = player(g->Player1);
            m->Player2 = player(g->Player2);
            m->Winner = player(g->Winner);
            m->Loser = player(g->Loser);
            if (g->KindBeforeCard >= 0) {  // the card took them in this run of the program
                m->Kind = g->KindBeforeCard;
                m->Round = g->RoundBeforeCard;
            } else if (!g->PlaceText.empty()) {
                m->Kind = kindBeforeCard(t, *g);
            }
            m->KindBeforeCard = -1;
            m->PlaceText.clear();
            m->PlaceName.clear();
            m->PlaceLabel.clear();
            games[g.get()] = m.get();
            round->Games.push_back(std::move(m));
        }
        c->FRounds.push_back(std::move(round));
    }
    for (auto& round : c->FRounds)
        for (auto& m : round->Games) {
            if (m->NextGame) m->NextGame = games[m->NextGame];
            if (m->LoserGame) m->LoserGame = games[m->LoserGame];
        }
    return c;
}

// What the file does not carry is recovered. A decided match's loser is the side that moved
// into its losers' match, else its winner the side that moved on; in a double knockout both
// players of the winners' final can meet again in the final, so the losers' match decides
// first. Where neither shows it (the final, the third-place match) the side ranked higher won,
// for the entries are kept in their final order. The first real loser was rotated to the end
// of that order unless he took a place.
void recoverEnding(TGame& t) {
    auto rank = [&t](PPlayerItem p) {
        for (std::size_t i = 0; i < t.FPlayers.size(); ++i)
            if (t.FPlayers[i].get() == p) return i;
        return t.FPlayers.size();
    };
    auto holds = [](const TGameItem* m, PPlayerItem p) { return m && (m->Player1 == p || m->Player2 == p); };
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) {
            // The file keeps each match's winner; only one written before that is recovered.
            if (g->Winner || g->State != gsFinished || !g->hasBothSides() || g->Player1 == g->Player2) continue;
            PPlayerItem a = g->Player1;
            PPlayerItem b = g->Player2;
            bool first = rank(a) < rank(b);
            if (holds(g->LoserGame, a) != holds(g->LoserGame, b))
                first = holds(g->LoserGame, b);
            else if (holds(g->NextGame, a) != holds(g->NextGame, b))
                first = holds(g->NextGame, a);
            g->Winner = first ? a : b;
            g->Loser = first ? b : a;
        }
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            if (g->Final) t.FWinner = g->Winner;
    if (t.FFirstLoser) return;  // kept in the file
    const auto places = t.StandingsPlayers();
    for (auto it = t.FPlayers.rbegin(); it != t.FPlayers.rend(); ++it) {
        if ((*it)->ID <= 0) continue;
        if ((*it)->Losses > 0 && std::find(places.begin(), places.end(), it->get()) == places.end())
            t.FFirstLoser = it->get();
        break;
    }
}

// Makes `t`, held by `engine` as it stood before its standings, the ended tournament again:
// its ending recovered, the standings as the ending made them (the bonus is given once, here,
// to entries that were kept without it) and its matches named after their machines. Nothing
// is booked: the ending was booked, or waits.
void endAgain(TRizaZive& engine, TGame& t) {
    t.FOwner = &engine;
    t.FRunning = false;
    recoverEnding(t);
    t.ShowStandings();
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) {
            const int machine = t.FMachines[static_cast<std::size_t>(g->MachineSlot)];
            g->MachineName = engine.Automaten().Valid(machine) ? engine.Automaten()[machine].FName : std::string();
        }
}

}  // namespace

std::string EndedTournaments::BlockOf(const TGame& t) {
    const std::string header = SaveStateToBytes(TRizaZive{});
    return BytesOf(t).substr(header.size());
}

std::vector<std::uint64_t> EndedTournaments::EndCarried(TRizaZive& engine) {
    std::vector<std::uint64_t> carried;
    for (auto& t : engine.FGames) {
        // A running tournament never has all places decided: its last result ends it.
        if (!t->FRunning || !t->PlacesDecided()) continue;
        endAgain(engine, *t);
        carried.push_back(t->FRunStamp);
    }
    return carried;
}

std::string EndedTournaments::BytesOf(const TGame& t) {
    TRizaZive holder;
    holder.FGames.push_back(beforeStandings(t, holder));
    return SaveStateToBytes(holder);
}

bool EndedTournaments::Keep(const TGame& t, TDateTime endedAt, std::string& file, std::string& reason) const {
    file.clear();
    for (const File& f : List())
        if (f.stamp == t.FRunStamp && !f.later) file = f.path;
    if (file.empty()) file = var_ + kPrefix + timeText(endedAt) + "." + stampText(t.FRunStamp) + kSuffix;
    if (t.FRunning || !t.FWinner) {
        reason = "the tournament has not ended";
        return false;
    }
    errno = 0;
    if (writeFileAtomically(file, BytesOf(t))) return true;
    reason = errno != 0 ? std::strerror(errno) : "write failed";
    // An older copy (from before a correction) must not come back after a restart instead.
    std::remove(file.c_str());
    return false;
}

std::vector<EndedTournaments::File> EndedTournaments::List() const {
    std::vector<File> files;
    std::error_code ec;
    for (fs::directory_iterator it(var_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        File f;
        f.later = name.ends_with(kLaterSuffix);
        const std::size_t suffix = std::strlen(f.later ? kLaterSuffix : kSuffix);
        const std::size_t prefix = std::strlen(kPrefix);
        if (!name.starts_with(kPrefix) || (!f.later && !name.ends_with(kSuffix)) ||
            name.size() != prefix + kTimeDigits + 1 + kStampDigits + suffix || name[prefix + kTimeDigits] != '.')
            continue;
        const std::string time = name.substr(prefix, kTimeDigits);
        const std::string stamp = name.substr(prefix + kTimeDigits + 1, kStampDigits);
        const auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
        const auto hexDigit = [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; };
        if (!std::all_of(time.begin(), time.end(), digit) || !std::all_of(stamp.begin(), stamp.end(), hexDigit))
            continue;
        f.path = it->path().string();
        f.date = time.substr(0, 8);
        f.stamp = std::strtoull(stamp.c_str(), nullptr, 16);
        files.push_back(std::move(f));
    }
    // Oldest first: the name starts with the time the tournament ended.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return fs::path(a.path).filename() < fs::path(b.path).filename();
    });
    return files;
}

void EndedTournaments::Restore(TRizaZive& engine, TDateTime today, std::vector<std::string>& keptAs) const {
    const std::string date = timeText(today).substr(0, 8);
    std::vector<File> files;
    for (File& f : List()) {
        std::error_code ec;
        if (f.date < date)
            fs::remove(f.path, ec);  // the evening it belonged to is over
        else
            files.push_back(std::move(f));
    }
    // The newest first, so the free tabs go to them.
    std::reverse(files.begin(), files.end());
    for (const File& f : files) {
        const bool held = std::any_of(engine.FGames.begin(), engine.FGames.end(),
                                      [&](const auto& g) { return f.stamp != 0 && g->FRunStamp == f.stamp; });
        std::error_code ec;
        if (held) {
            fs::remove(f.path, ec);
            continue;
        }
        const std::string path = f.later ? f.path.substr(0, f.path.size() - std::strlen(".later")) : f.path;
        if (engine.GameCount() >= kMaxTournaments) {
            // No free tab: kept for a later start rather than thrown away.
            if (!f.later) fs::rename(f.path, path + ".later", ec);
            continue;
        }
        std::string bytes;
        TRizaZive holder;
        if (!readWholeFile(f.path, bytes, file_limit::kStateFile) || !LoadStateFromBytes(holder, bytes) ||
            holder.GameCount() != 1 || holder.Game(0)->FRunStamp != f.stamp) {
            std::string kept;
            if (moveDamagedAside(f.path, kept)) keptAs.push_back(kept);
            continue;
        }
        const bool duplicate = std::any_of(engine.FGames.begin(), engine.FGames.end(),
                                           [&](const auto& g) { return g->FName == holder.Game(0)->FName; });
        if (duplicate) {  // the name tells tournaments apart: kept for a later start
            if (!f.later) fs::rename(f.path, path + ".later", ec);
            continue;
        }
        if (f.later) fs::rename(f.path, path, ec);

        std::unique_ptr<TGame> t = std::move(holder.FGames.front());
        holder.FGames.clear();
        endAgain(engine, *t);
        t->FIndex = engine.GameCount();
        t->ReindexGames();
        engine.FGames.push_back(std::move(t));
    }
}

void EndedTournaments::ForgetDeleted(const TRizaZive& engine) const {
    for (const File& f : List()) {
        if (f.later) continue;
        const bool held = std::any_of(engine.FGames.begin(), engine.FGames.end(),
                                      [&](const auto& g) { return !g->FRunning && g->FRunStamp == f.stamp; });
        std::error_code ec;
        if (!held) fs::remove(f.path, ec);
    }
}

}  // namespace rz
