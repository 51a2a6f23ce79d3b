#include "NowOption.hpp"

#include "text/Text.hpp"
#include "time/Clock.hpp"

host::Result<host::DateTime> ParseNowOption(const std::string& value) {
    host::DateTime parsed;
    if (!host::DateTime::TryParseIso(value, parsed))
        return host::Failure{"--now needs a date that exists, such as 2026-12-24 or 2026-12-24T18:30:00, not '" +
                             host::text::Excerpt(value) + "'"};
    return parsed;
}

void ApplyNowOption(const std::optional<host::DateTime>& now) {
    // Local time is the given time: the clock runs at no offset from UTC.
    if (now)
        host::Clock::SetNow(*now, 0);
}
