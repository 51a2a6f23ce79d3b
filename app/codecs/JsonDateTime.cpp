/*
 * Converts between date-times and file times by moving the origin of the tick count. Zero stands
 * for "no date" in both directions, so exactly 1601-01-01 00:00 UTC also reads back as the zero
 * date-time.
 */
#include "app/codecs/JsonDateTime.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "time/Clock.hpp"

namespace Orlind::App {
namespace {
using host::DateTime;

// The device's zone offset now, in ticks, to the whole minute (every zone is a whole number of minutes).
int64_t LocalOffsetTicks() {
    const DateTime utc = host::Clock::UtcNow();
    const DateTime local = host::Clock::Now();
    constexpr int64_t minute = 60 * DateTime::TicksPerSecond;
    // The clocks are read one after the other, so the difference can be slightly more than the
    // offset; rounding turns 120.0001 minutes into 120.
    const double minutes = static_cast<double>(local.Ticks() - utc.Ticks()) / static_cast<double>(minute);
    return static_cast<int64_t>(std::llround(minutes)) * minute;
}
} // namespace

JsonDateTime JsonDateTime::FromDateTime(const DateTime& time) {
    // The offset is taken off before the range tests, because it can move a time past either
    // limit.
    int64_t ticks = time.Ticks();
    if (time.Kind() == host::DateTimeKind::Local)
        ticks -= LocalOffsetTicks();
    if (ticks < DateTime::FileTimeEpochTicks)
        return JsonDateTime{0};
    if (ticks > DateTime::MaxTicks)
        ticks = DateTime::MaxTicks;
    return JsonDateTime{ticks - DateTime::FileTimeEpochTicks};
}

DateTime JsonDateTime::ToDateTime() const {
    if (value == 0)
        return DateTime(0, host::DateTimeKind::Utc);
    // The limit is reduced by the epoch instead of adding the epoch to value first, which could
    // overflow.
    if (value < 0 || value > DateTime::MaxTicks - DateTime::FileTimeEpochTicks)
        throw std::out_of_range("the file time " + std::to_string(value) + " is out of range");
    return DateTime(value + DateTime::FileTimeEpochTicks, host::DateTimeKind::Utc);
}

} // namespace Orlind::App
