/*
 * Supplies the real clock behind the Clock interface: a wrapping millisecond tick from the
 * monotonic clock, and local time as fractional days since 30 December 1899.
 */
#include "base/clock.h"

#include <chrono>
#include <ctime>

namespace rz {

std::uint32_t SystemClock::tickCount() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

TDateTime SystemClock::now() {
    using namespace std::chrono;
    // Local time as days since 1899-12-30: Unix day 0 (1970-01-01) is day 25569.
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000;
    // tm_gmtoff is the local offset from UTC in seconds; adding it makes the seconds local, so t 0
    // at offset 3600 gives 25569.0417.
    const double localSeconds = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
    return 25569.0 + (localSeconds + static_cast<double>(ms) / 1000.0) / 86400.0;
}

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace rz
