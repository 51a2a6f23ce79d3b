#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

enum class DateTimeKind { Unspecified, Utc, Local };

// A date built from parts that no calendar has (2023-02-29, month 13, hour 24).
class InvalidDateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date and time as the back end counts it: 100 ns ticks since 0001-01-01 00:00:00, with a kind.
// The zero value (0001-01-01) is a valid date.
class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
    // Ticks of 1970-01-01 and of 1601-01-01 (the file-time epoch).
    static constexpr int64_t UnixEpochTicks = 621355968000000000LL;
    static constexpr int64_t FileTimeEpochTicks = 504911232000000000LL;
    static constexpr int64_t MaxTicks = 3155378975999999999LL;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    // Throws InvalidDateError for a date outside years 1 to 9999 or a part beyond its range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Whether the parts name a date: years 1 to 9999, the month's days, 24 hours, 60 minutes and seconds.
    static bool IsValidDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Counts beyond the range of dates give the first or the last date.
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromUnixMilliseconds(int64_t ms, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromFileTime(int64_t fileTime, DateTimeKind kind = DateTimeKind::Utc);
    // Parses "YYYY-MM-DD[THH:MM:SS[.fffffff]][Z]"; false when the text is not such a date (2023-02-30 is not).
    static bool TryParseIso(const std::string& text, DateTime& out);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Seconds since 1970-01-01 in 64 bits (negative before it).
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    int64_t ToFileTime() const;
    // Seconds since 1970 clamped to the 32-bit range; shared by every event field that is 32 bits wide.
    static int32_t SaturateToInt32(int64_t value);
    int32_t ToUnixSecondsInt32() const { return SaturateToInt32(ToUnixSeconds()); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 0 = Sunday
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    // The same day and time of day `months` calendar months later (earlier when negative); a day beyond the
    // end of the target month becomes its last day (January 31 plus one month is February 28 or 29). Held to
    // the range of dates.
    DateTime AddMonths(int64_t months) const;

    // The round-trip text of format "O": "yyyy-MM-ddTHH:mm:ss.fffffff", then "Z" for UTC, the offset from
    // UTC as "+hh:mm" or "-hh:mm" for local time (here `localOffsetSeconds`), nothing for an unspecified kind.
    std::string ToRoundTripString(int64_t localOffsetSeconds) const;
    // Reads exactly that text. Without a suffix the date is unspecified, as written; with "Z" or an offset
    // the instant is given as local time at `localOffsetSeconds` from UTC. Nothing when the text is not
    // such a date or the instant lies outside the range of dates.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text, int64_t localOffsetSeconds);

    // Culture-invariant text: "yyyy-MM-ddTHH:mm:ss.fffffff" plus "Z" for UTC.
    std::string ToIsoString() const;

    bool IsZero() const { return ticks_ == 0; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace host
