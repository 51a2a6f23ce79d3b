#pragma once
#include <cstdint>

#include "time/DateTime.hpp"

namespace Orlind::App {

// A date-time in the offline catalogue files: a file time, the number of 100-nanosecond intervals since
// 1601-01-01 00:00 UTC.
struct JsonDateTime {
    int64_t value = 0;

    // A date-time marked local is first converted to UTC with the device's current zone offset; any other
    // is taken as UTC. A date before 1601-01-01 (the zero date-time of a title without a release date)
    // has no file time and is written as 0.
    static JsonDateTime FromDateTime(const host::DateTime& time);
    // The date-time, marked UTC; 0 reads as the zero date-time. Throws std::out_of_range for a negative
    // value or one beyond the last date.
    host::DateTime ToDateTime() const;
};

} // namespace Orlind::App
