#pragma once
#include <optional>
#include <string>

#include "time/DateTime.hpp"

// --now DATE: today's date and time of day on the host clock, "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" in the
// device's local time. False with `error` set when the text is no date (2026-02-30 is none).
bool ParseNowOption(const std::string& value, std::optional<host::DateTime>& now, std::string& error);
// Sets the host clock to the date, when one was given; call it once the runtime exists.
void ApplyNowOption(const std::optional<host::DateTime>& now);
