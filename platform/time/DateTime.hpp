#pragma once
#include <cstdint>
#include <string>

namespace host {

enum class DateTimeKind { Unspecified, Utc, Local };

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
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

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
