#pragma once

#include <cstdint>
#include <vector>

namespace rz {

class TRizaZive;
struct TGameItem;
struct TPlayerItem;

// How long a player waits for his next match, from what the evening has measured so far.
// Pure arithmetic on the engine's state and an injected time; nothing here reads a clock.

// A machine's match duration before it has finished a played match.
inline constexpr std::int64_t kDefaultMatchMs = 8 * 60 * 1000;
// The least that is left of a running match that has already taken longer than the median:
// it is still on, so the next one does not start at once.
inline constexpr std::int64_t kLeastRemainingMs = 60 * 1000;

// The median of the durations (milliseconds; the mean of the middle two for an even count);
// kDefaultMatchMs when there are none.
std::int64_t MedianDurationMs(std::vector<std::int64_t> durations);

// What is left of a machine's current match: the median minus the time it has run, at least
// kLeastRemainingMs; half the median when the start is not known (elapsedMs < 0).
std::int64_t RemainingMs(std::int64_t medianMs, std::int64_t elapsedMs);

// A wait in minutes as the page shows it: rounded to the nearest multiple of 5 (halves up),
// at least 5, since a match that is not on yet is never "0 minutes" away.
int RoundedWaitMinutes(std::int64_t waitMs);

// What the evening has measured on one machine.
struct MachineTiming {
    std::int64_t medianMs = kDefaultMatchMs;
    int finished = 0;            // played matches it has finished
    bool busy = false;           // it shows a match now
    std::int64_t remainingMs = 0;  // of its current match; 0 when idle
};

// Each machine's timing: the median over the durations the engine measured for the played
// matches finished in its queue, and what is left of its current match. `currentSinceMs`
// (index = machine) holds when the machine started showing it in the caller's clock, -1 or
// missing when not known.
std::vector<MachineTiming> MeasureMachines(const TRizaZive& engine, std::int64_t nowMs,
                                           const std::vector<std::int64_t>& currentSinceMs);

struct WaitEstimate {
    enum class Kind { Now, Minutes, Unknown };
    Kind kind = Kind::Unknown;
    std::int64_t waitMs = 0;  // the estimate before rounding (Kind::Minutes)
    int minutes = 0;          // RoundedWaitMinutes(waitMs) (Kind::Minutes)
};

// The wait for `match`, one of `entry`'s matches that is not finished:
//  - Now when it is running;
//  - Unknown when the other side is not known yet (it comes from a match still open), or
//    the match is in no machine's queue;
//  - otherwise the rest of its machine's current match plus one median per match ahead of
//    it in the queue that the machine would play first (waiting, ready, of a running
//    tournament; the machine passes over the others), and no less than what is left of a
//    match either side is playing on another machine at the moment.
WaitEstimate EstimateWait(const TRizaZive& engine, const TGameItem& match, const std::vector<MachineTiming>& machines);
// As above with the machine whose queue holds the match already known (-1: none).
WaitEstimate EstimateWait(const TRizaZive& engine, const TGameItem& match, int machine,
                          const std::vector<MachineTiming>& machines);

}  // namespace rz
