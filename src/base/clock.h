#pragma once

#include <cstdint>

namespace rz {

// Days since 30 December 1899, as the files and databases store dates.
using TDateTime = double;

// The millisecond tick count and the current local time, injected so that tests can play
// a tournament with durations and dates they choose.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick counter.
    virtual std::uint32_t tickCount() = 0;
    virtual TDateTime now() = 0;
};

// The real clock: a monotonic tick count and the local wall-clock time.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    TDateTime now() override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    std::uint32_t tickCount() override { return ticks; }
    TDateTime now() override { return time; }
    void advance(std::uint32_t ms) { ticks += ms; }

    std::uint32_t ticks = 0;
    TDateTime time = 0.0;
};

// The clock used where none was injected.
Clock& systemClock();

}  // namespace rz
