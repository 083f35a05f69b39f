// Waiting times from the machines' measured match durations and their queues.

#include "live/wait_estimate.h"

#include <algorithm>

#include "engine/rizazive.h"

namespace rz {

namespace {

bool real(const TPlayerItem* p) { return p && p->ID != 0; }

// True when the machine would play this queued match before a later one: it is waiting,
// ready, of a running tournament, and will be played rather than passed over (two real
// participants, or a first-round match with one, which is entered by hand).
bool playedAhead(const TGameItem& g) {
    if (!g.Visible || g.State != gsWaiting || !g.isReady()) return false;
    if (!g.Tournament || !g.Tournament->FRunning) return false;
    const bool both = real(g.Player1) && real(g.Player2);
    return both || (g.RoundIndex == 0 && (real(g.Player1) || real(g.Player2)));
}

// What is left of the match contact `id` is playing on a machine other than `except`; 0 when
// he plays nowhere else.
std::int64_t busyElsewhereMs(const TRizaZive& engine, int id, int except, const std::vector<MachineTiming>& machines) {
    if (id <= 0) return 0;
    const TAutomatList& list = engine.FAutomaten;
    std::int64_t left = 0;
    for (int i = 0; i < list.Count() && i < static_cast<int>(machines.size()); ++i) {
        if (i == except) continue;
        const TGameItem* active = list[i].FActiveGame;
        if (!active || active->State != gsRunning) continue;
        if ((active->Player1 && active->Player1->ID == id) || (active->Player2 && active->Player2->ID == id))
            left = std::max(left, machines[static_cast<std::size_t>(i)].remainingMs);
    }
    return left;
}

}  // namespace

std::int64_t MedianDurationMs(std::vector<std::int64_t> durations) {
    if (durations.empty()) return kDefaultMatchMs;
    const std::size_t mid = durations.size() / 2;
    std::nth_element(durations.begin(), durations.begin() + static_cast<std::ptrdiff_t>(mid), durations.end());
    const std::int64_t upper = durations[mid];
    if (durations.size() % 2 == 1) return upper;
    const std::int64_t lower = *std::max_element(durations.begin(), durations.begin() + static_cast<std::ptrdiff_t>(mid));
    return lower + (upper - lower) / 2;
}

std::int64_t RemainingMs(std::int64_t medianMs, std::int64_t elapsedMs) {
    if (elapsedMs < 0) return medianMs / 2;
    return std::max(medianMs - elapsedMs, kLeastRemainingMs);
}

int RoundedWaitMinutes(std::int64_t waitMs) {
    constexpr std::int64_t kFive = 5 * 60 * 1000;
    const std::int64_t steps = (std::max<std::int64_t>(waitMs, 0) + kFive / 2) / kFive;
    return static_cast<int>(std::max<std::int64_t>(steps, 1) * 5);
}

std::vector<MachineTiming> MeasureMachines(const TRizaZive& engine, std::int64_t nowMs,
                                           const std::vector<std::int64_t>& currentSinceMs) {
    const TAutomatList& list = engine.FAutomaten;
    std::vector<MachineTiming> out(static_cast<std::size_t>(list.Count()));
    std::vector<std::int64_t> durations;
    for (int i = 0; i < list.Count(); ++i) {
        const TAutomatItem2& m = list[i];
        MachineTiming& t = out[static_cast<std::size_t>(i)];
        durations.clear();
        // Only played matches count: one passed over has no duration, and one against a bye
        // (entered by hand) says nothing about how long a match takes.
        for (const TGameItem* g : m.FQueue)
            if (g && g->State == gsFinished && g->Duration > 0 && real(g->Player1) && real(g->Player2))
                durations.push_back(g->Duration);
        t.finished = static_cast<int>(durations.size());
        t.medianMs = MedianDurationMs(durations);
        const TGameItem* active = m.FActiveGame;
        t.busy = active && active->State == gsRunning;
        if (t.busy) {
            const std::int64_t since =
                static_cast<std::size_t>(i) < currentSinceMs.size() ? currentSinceMs[static_cast<std::size_t>(i)] : -1;
            t.remainingMs = RemainingMs(t.medianMs, since < 0 ? -1 : std::max<std::int64_t>(nowMs - since, 0));
        }
    }
    return out;
}

WaitEstimate EstimateWait(const TRizaZive& engine, const TGameItem& match, const std::vector<MachineTiming>& machines) {
    const TAutomatList& list = engine.FAutomaten;
    for (int i = 0; i < list.Count(); ++i)
        for (const TGameItem* g : list[i].FQueue)
            if (g == &match) return EstimateWait(engine, match, i, machines);
    return EstimateWait(engine, match, -1, machines);
}

WaitEstimate EstimateWait(const TRizaZive& engine, const TGameItem& match, int machine,
                          const std::vector<MachineTiming>& machines) {
    WaitEstimate out;
    if (match.State == gsRunning) {
        out.kind = WaitEstimate::Kind::Now;
        return out;
    }
    if (match.State != gsWaiting || !match.hasBothSides() || !match.isReady()) return out;  // unknown
    const TAutomatList& list = engine.FAutomaten;
    if (!list.Valid(machine) || machine >= static_cast<int>(machines.size())) return out;
    const MachineTiming& timing = machines[static_cast<std::size_t>(machine)];
    const TAutomatItem2& m = list[machine];

    std::int64_t wait = timing.busy ? timing.remainingMs : 0;
    for (const TGameItem* g : m.FQueue) {
        if (g == &match) break;
        if (g && g != m.FActiveGame && playedAhead(*g)) wait += timing.medianMs;
    }
    // The match cannot start while one of its players is still on another machine.
    for (const TPlayerItem* p : {match.Player1, match.Player2})
        if (p) wait = std::max(wait, busyElsewhereMs(engine, p->ID, machine, machines));

    out.kind = WaitEstimate::Kind::Minutes;
    out.waitMs = wait;
    out.minutes = RoundedWaitMinutes(wait);
    return out;
}

}  // namespace rz
