#pragma once
#include <optional>
#include <string>

#include "errors/Result.hpp"
#include "time/DateTime.hpp"

// --now DATE: today's date and time of day on the host clock, "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" in the
// device's local time; a text that is no date (2026-02-30 is none) gives the usage message.
host::Result<host::DateTime> ParseNowOption(const std::string& value);
// Sets the host clock to the date, when one was given; call it once the runtime exists.
void ApplyNowOption(const std::optional<host::DateTime>& now);
