#pragma once
#include <cstdint>

#include "time/DateTime.hpp"

namespace Orlind::App {

// Dates as whole seconds since 1970-01-01 00:00:00, for analytics parameters.
class EpochTime {
public:
    // Truncated toward zero; the date's time zone is not applied (its calendar value is taken as is). Dates
    // outside the 32-bit range (the zero date, dates after 2038-01-19) saturate instead of wrapping.
    static int32_t ToEpochTime(const host::DateTime& date);
    static int32_t Current();
};

} // namespace Orlind::App
