#include "app/pending_endings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/damaged_file.h"
#include "db/game_end.h"
#include "engine/state_file.h"

namespace rz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".ending";
constexpr const char* kCorrectedSuffix = ".corrected.ending";

std::string hex16(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

PendingEndings::PendingEndings(std::string varFolder) : var_(std::move(varFolder)) {}

std::string PendingEndings::FileFor(const TGame& game) const {
    // An ending restored from an older state file has no stamp: a name of its own all the same.
    std::uint64_t key = game.FRunStamp;
    for (std::uint64_t n = 0;; ++n) {
        const std::string name = var_ + "rizazive." + hex16(key + n) + kSuffix;
        std::error_code ec;
        if (!fs::exists(name, ec)) return name;
    }
}

void PendingEndings::Load(std::vector<std::string>& keptAs) {
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(var_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > std::strlen(kSuffix) && name.ends_with(kSuffix) && name.starts_with("rizazive."))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Ending e;
        e.holder = std::make_unique<TRizaZive>();
        e.file = file;
        if (!LoadState(*e.holder, file) || e.holder->GameCount() != 1) {
            std::string kept;
            if (moveDamagedAside(file, kept)) keptAs.push_back(kept);
            continue;
        }
        e.corrected = file.ends_with(kCorrectedSuffix);
        // A corrected ending sorts before the ending of its run it replaced; that one was
        // left behind only by a stop between writing the one and removing the other.
        if (!e.corrected && Waits(e.holder->Game(0)->FRunStamp)) {
            std::error_code removed;
            fs::remove(file, removed);
            continue;
        }
        endings_.push_back(std::move(e));
    }
}

bool PendingEndings::Copy(const TGame& game, const std::string& file, Ending& e, bool& copied, std::string& error) {
    e.holder = std::make_unique<TRizaZive>();
    const std::string bytes = SaveGameToBytes(game);
    LoadStateFromBytes(*e.holder, bytes);
    copied = e.holder->GameCount() == 1;
    if (!copied) {
        error = "the tournament could not be copied";
        return false;
    }
    // The copy keeps the stamp and the final order of the entries, which the booking needs.
    e.holder->Game(0)->FRunStamp = game.FRunStamp;
    if (!writeFileAtomically(file, bytes)) {
        error = std::strerror(errno);
        return false;
    }
    e.file = file;
    return true;
}

bool PendingEndings::Add(const TGame& game, std::string& error) {
    // The run ended again (after a stop before the state file took its first end): the later
    // ending is the one that stands. It takes the earlier one's place and file (replaced in one
    // step, so a stop leaves one or the other), and the earlier one is never booked.
    const auto same = std::find_if(endings_.begin(), endings_.end(), [&](const Ending& other) {
        return game.FRunStamp != 0 && other.holder->Game(0)->FRunStamp == game.FRunStamp;
    });
    const bool replaces = same != endings_.end();
    Ending e;
    bool copied = false;
    const bool written = Copy(game, replaces && !same->file.empty() ? same->file : FileFor(game), e, copied, error);
    if (!copied) return written;
    if (!replaces) {
        endings_.push_back(std::move(e));
        return written;
    }
    // A corrected ending's file is booked as a correction, which books a run not booked yet
    // as well; one kept in memory only takes the earlier file with it once it is booked.
    e.corrected = same->corrected;
    if (!written) e.file = same->file;
    *same = std::move(e);
    return written;
}

bool PendingEndings::Waits(std::uint64_t stamp) const {
    return stamp != 0 && std::any_of(endings_.begin(), endings_.end(), [stamp](const Ending& e) {
               return e.holder->Game(0)->FRunStamp == stamp;
           });
}

bool PendingEndings::AddCorrected(const TGame& game, std::string& error) {
    if (game.FRunStamp == 0) {
        error = "the tournament has no run stamp";
        return false;
    }
    Ending e;
    e.corrected = true;
    bool copied = false;
    const std::string file = var_ + "rizazive." + hex16(game.FRunStamp) + kCorrectedSuffix;
    const bool written = Copy(game, file, e, copied, error);
    if (!copied) return false;
    // In the place of a waiting ending of the same run: booked in the order they happened.
    const auto same = std::find_if(endings_.begin(), endings_.end(), [&](const Ending& other) {
        return other.holder->Game(0)->FRunStamp == game.FRunStamp;
    });
    if (same == endings_.end()) {
        endings_.push_back(std::move(e));
        return written;
    }
    std::error_code ec;
    if (!same->file.empty() && same->file != file) fs::remove(same->file, ec);
    *same = std::move(e);
    return written;
}

PendingEndings::Booked PendingEndings::BookAll(StatisticsStore& statistics, bool autoCalcReview, TDateTime now) {
    Booked result;
    while (!endings_.empty()) {
        Ending& e = endings_.front();
        const TGame& game = *e.holder->Game(0);
        if (e.corrected) {
            const Rebooking booked = RebookGameEnd(statistics, game, autoCalcReview, now);
            if (booked == Rebooking::Failed) break;
            (booked == Rebooking::NotRecorded ? result.notTakenBack : result.names).push_back(game.FName);
        } else {
            if (ApplyGameEnd(statistics, game, autoCalcReview, now) == Booking::Failed) break;
            result.names.push_back(game.FName);
        }
        if (!e.file.empty()) {
            std::error_code ec;
            fs::remove(e.file, ec);
        }
        endings_.erase(endings_.begin());
    }
    result.stillPending = !endings_.empty();
    return result;
}

}  // namespace rz
