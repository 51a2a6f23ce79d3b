/*
 * Counts seconds by integer division of ticks since the Unix epoch: 1.5 seconds after it gives 1,
 * 1.5 before gives -1.
 */
#include "app/analytics/EpochTime.hpp"

#include "time/Clock.hpp"

namespace Orlind::App {

int32_t EpochTime::ToEpochTime(const host::DateTime& date) {
    const int64_t ticks = date.Ticks() - host::DateTime::UnixEpochTicks;
    return host::DateTime::SaturateToInt32(ticks / host::DateTime::TicksPerSecond);
}

int32_t EpochTime::Current() {
    return ToEpochTime(host::Clock::Now());
}

} // namespace Orlind::App
