#include "NowOption.hpp"

#include "text/Text.hpp"
#include "time/Clock.hpp"

bool ParseNowOption(const std::string& value, std::optional<host::DateTime>& now, std::string& error) {
    host::DateTime parsed;
    if (!host::DateTime::TryParseIso(value, parsed)) {
        error = "--now needs a date that exists, such as 2026-12-24 or 2026-12-24T18:30:00, not '" +
                host::text::Excerpt(value) + "'";
        return false;
    }
    now = parsed;
    return true;
}

void ApplyNowOption(const std::optional<host::DateTime>& now) {
    // Local time is the given time: the clock runs at no offset from UTC.
    if (now)
        host::Clock::SetNow(*now, 0);
}
