#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "live/wait_estimate.h"

namespace rz {

class TRizaZive;
class TGame;

struct LiveOptions {
    int languageIndex = 0;        // the program's language: 0 German, otherwise English ("de"/"en" in the JSON)
    std::string currencySymbol;   // as the main screen shows money (may be empty); UTF-8 or Windows-1252
    // The captions of the bracket's special matches as the main screen shows them, in the
    // program's language (Windows-1252), by their "captionKind": "final", "semiFinal",
    // "quarterFinal", "secondChance", "thirdPlace". A kind without one keeps the stored caption.
    std::map<std::string, std::string, std::less<>> captions;
};

// Follows the evening: notes when each machine started showing its current match, takes each
// machine's finished match durations from the engine, and builds the live state (the JSON the
// live page and /api/state serve; docs/live_api.md describes every field).
class LiveTracker {
public:
    // Call on the thread that owns the engine, after every change and every few seconds.
    // Notes which match each machine shows now, and returns the whole live state as UTF-8 JSON.
    std::string Update(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options);

    // Counts up each time the state's content differs from the one Update returned before,
    // leaving out what moves with the clock alone (the generation time, the elapsed,
    // remaining and waiting times); 0 before the first Update. The same number is the
    // JSON's "revision": publish a state when it changes.
    std::uint64_t Revision() const { return revision_; }

    // When the tracker first saw machine `index` show its current match (the caller's clock);
    // -1 when the machine shows none or the match was already running at the first look (its
    // start is then unknown).
    std::int64_t CurrentSince(int index) const;

private:
    struct Seen {
        const TGame* tournament = nullptr;
        std::uint64_t runStamp = 0;
        int number = 0;
        std::int64_t sinceMs = -1;
    };
    std::vector<Seen> machines_;
    bool first_ = true;
    std::uint64_t revision_ = 0;
    std::uint64_t lastHash_ = 0;
    std::size_t lastSize_ = 0;
};

// The live state without a tracker, with the revision given: the start of each machine's
// current match comes from `currentSinceMs` (index = machine; missing or -1 = unknown).
std::string BuildLiveState(const TRizaZive& engine, std::int64_t nowMs, const LiveOptions& options,
                           const std::vector<std::int64_t>& currentSinceMs, std::uint64_t revision);

}  // namespace rz
