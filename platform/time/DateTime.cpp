/*
 * Converts tick counts to and from calendar parts, Unix and file times, and ISO text. Calendar
 * math goes through DaysFromCivil and its inverse CivilFromDays; the rest is integer arithmetic on
 * ticks. Input beyond the range of dates is treated in three ways: Unix and file-time counts and
 * additions are held to the first or last tick, the parsers refuse it, and the constructor from
 * parts throws.
 */
#include "time/DateTime.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace host {
namespace {
// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day is the last day of its year: January and
    // February 2024 belong to 2023 here.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February month 11; (153 * month + 2) / 5 gives the days before it: 0
    // for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make one 400-year cycle. For 1970-01-01 the era is 4 and doe 135080, so 584388 +
    // 135080 - 719468 = 0.
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162; // 719162 days from 0001-01-01 to 1970-01-01
}
// The inverse of DaysFromCivil: it finds the 400-year cycle, the year in it, then the day and
// month of a year that starts in March.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on day 146096,
    // the cycle's final leap day, which would otherwise land in year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}
} // namespace

namespace {
// Ticks from a count of `unit` ticks after `epoch`, held to the range of dates (year 1 to 9999) instead of
// overflowing.
int64_t TicksAfter(int64_t epoch, int64_t count, int64_t unit) {
    // The limit is divided rather than the count multiplied, so the test itself cannot overflow.
    // In Unix seconds, 253402300799 is the last count that passes; one more gives MaxTicks.
    if (count > (DateTime::MaxTicks - epoch) / unit)
        return DateTime::MaxTicks;
    if (count < -(epoch / unit))
        return 0;
    return epoch + count * unit;
}
bool ReadDigits(const std::string& text, size_t at, size_t count, int& out) {
    // Checked before any character is read, so callers may ask beyond the end of a short text. On
    // failure `out` may hold part of a number.
    if (at + count > text.size())
        return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must already be known to lie in 1 to 12, since it indexes the table.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
} // namespace

bool DateTime::IsValidDate(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    if (!IsValidDate(year, month, day, hour, minute, second)) {
        char text[96];
        if (hour == 0 && minute == 0 && second == 0)
            std::snprintf(text, sizeof text, "There is no date %04d-%02d-%02d.", year, month, day);
        else
            std::snprintf(text, sizeof text, "There is no date %04d-%02d-%02d %02d:%02d:%02d.", year, month, day, hour,
                          minute, second);
        throw InvalidDateError(text);
    }
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    ticks_ = days * TicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    return DateTime(TicksAfter(UnixEpochTicks, seconds, TicksPerSecond), kind);
}
DateTime DateTime::FromUnixMilliseconds(int64_t ms, DateTimeKind kind) {
    return DateTime(TicksAfter(UnixEpochTicks, ms, 10000), kind);
}
DateTime DateTime::FromFileTime(int64_t fileTime, DateTimeKind kind) {
    // A file time already counts 100 ns ticks, so its unit is 1.
    return DateTime(TicksAfter(FileTimeEpochTicks, fileTime, 1), kind);
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out) {
    // "YYYY-MM-DD", optionally "THH:MM:SS", then optionally ".f" (up to 7 digits kept) and "Z".
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The length test comes before the single characters are indexed; `||` stops at the first
    // failure.
    if (!ReadDigits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ReadDigits(text, 5, 2, mo) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, d))
        return false;
    size_t i = 10;
    if (i < text.size() && text[i] == 'T') {
        if (text.size() < 19 || !ReadDigits(text, 11, 2, h) || text[13] != ':' || !ReadDigits(text, 14, 2, mi) ||
            text[16] != ':' || !ReadDigits(text, 17, 2, s))
            return false;
        i = 19;
    }
    // Refused here so that the constructor below does not throw on a well-formed text such as
    // 2023-02-30.
    if (!IsValidDate(y, mo, d, h, mi, s))
        return false;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t fraction = 0;
    // A fraction is read only after a time of day; i is still 10 when the text had a date alone.
    if (i > 10 && i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        size_t first = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Digits after the seventh are passed over, which cuts the fraction off instead of
            // rounding it.
            if (digits < 7) {
                fraction = fraction * 10 + (text[i] - '0');
                ++digits;
            }
            ++i;
        }
        if (i == first)
            return false;
        // Pads the fraction to ticks: ".5" is read as 5 and becomes 5000000.
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    if (i < text.size() && text[i] == 'Z') {
        kind = DateTimeKind::Utc;
        ++i;
    }
    // Anything left over makes the text invalid. `out` is written only after this test, so a
    // failed parse leaves it as it was.
    if (i != text.size())
        return false;
    out = DateTime(y, mo, d, h, mi, s, kind);
    out.ticks_ += fraction;
    return true;
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t diff = ticks_ - UnixEpochTicks;
    int64_t q = diff / TicksPerSecond;
    // Division rounds toward zero, so dates before 1970 need a step down: half a second before the
    // epoch is -5000000 ticks, which gives -1, not 0.
    if (diff % TicksPerSecond < 0)
        --q;
    return q;
}
int64_t DateTime::ToUnixMilliseconds() const {
    int64_t diff = ticks_ - UnixEpochTicks;
    int64_t q = diff / 10000;
    if (diff % 10000 < 0)
        --q;
    return q;
}
int64_t DateTime::ToFileTime() const {
    return ticks_ - FileTimeEpochTicks;
}

int32_t DateTime::SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>((ticks_ % TicksPerDay) / (TicksPerSecond * 3600));
}
// Needs no day split, because a day is a whole number of minutes.
int DateTime::Minute() const {
    return static_cast<int>((ticks_ / (TicksPerSecond * 60)) % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ticks_ / TicksPerSecond) % 60);
}
int DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, is a Monday, hence the 1. For 1970-01-01, (719162 + 1) % 7 is 4, a
    // Thursday.
    return static_cast<int>((ticks_ / TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    return static_cast<int>(ticks_ / TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The change in whole ticks, then an integer sum: a double holds today's tick counts only to about
    // 100 ticks, the change itself exactly. Held to the range of dates.
    double delta = seconds * TicksPerSecond;
    // NaN would pass every comparison below and reach llround, so the date is returned unchanged.
    if (std::isnan(delta))
        return *this;
    if (delta >= static_cast<double>(MaxTicks) || delta > static_cast<double>(MaxTicks - ticks_))
        return DateTime(MaxTicks, kind_);
    if (delta <= -static_cast<double>(MaxTicks) || delta < -static_cast<double>(ticks_))
        return DateTime(0, kind_);
    int64_t sum = ticks_ + std::llround(delta);
    // The limits above were rounded when turned into doubles, so the sum can still fall slightly
    // outside the range.
    return DateTime(sum < 0 ? 0 : (sum > MaxTicks ? MaxTicks : sum), kind_);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, m, d, Hour(), Minute(), Second(),
                  static_cast<long long>(ticks_ % TicksPerSecond), kind_ == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

} // namespace host

namespace host {
namespace {
// The widest offset ParseRoundTrip accepts in a text: "+14:00" passes, "+14:01" does not.
constexpr int64_t kMaxOffsetMinutes = 14 * 60;

// `count` decimal digits at `at`; false when any is not a digit.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    // Unlike ReadDigits this checks no length: the caller must have made sure that at + count lies
    // within the text.
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

DateTime DateTime::AddMonths(int64_t months) const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    // Months since year 1 in 64 bits: no count of months overflows before it is held to the range.
    constexpr int64_t kLastMonth = 9999 * 12 - 1;
    const int64_t index = int64_t(y - 1) * 12 + (m - 1);
    // Index 119987 is December 9999. A step outside the range gives the very first or last tick,
    // without keeping the day or time of day.
    if (months > kLastMonth - index)
        return DateTime(MaxTicks, kind_);
    if (months < -index)
        return DateTime(0, kind_);
    // January 2024 has index 24276; one month more is 24277, which splits into year 2023 + 1 and
    // month 1 + 1, February 2024.
    const int64_t target = index + months;
    const int year = static_cast<int>(target / 12) + 1;
    const int month = static_cast<int>(target % 12) + 1;
    // January 31 becomes February 29 in that example, and the time of day is carried over
    // unchanged below.
    const int day = d < DaysInMonth(year, month) ? d : DaysInMonth(year, month);
    return DateTime(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TicksPerDay +
                        ticks_ % TicksPerDay,
                    kind_);
}

std::string DateTime::ToRoundTripString(int64_t localOffsetSeconds) const {
    // Rebuilt without its kind, so that ToIsoString adds no "Z" and the suffix is chosen once,
    // below.
    std::string text = DateTime(ticks_).ToIsoString();
    if (kind_ == DateTimeKind::Utc)
        return text + "Z";
    if (kind_ == DateTimeKind::Local) {
        // Whole minutes only, with the sign taken off before the split: -19800 seconds is -330
        // minutes and prints as "-05:30".
        int64_t minutes = localOffsetSeconds / 60;
        char sign = minutes < 0 ? '-' : '+';
        if (minutes < 0)
            minutes = -minutes;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        text += buf;
    }
    return text;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text, int64_t localOffsetSeconds) {
    // "yyyy-MM-ddTHH:mm:ss.fffffff" is 27 characters; a suffix of "Z" or "+hh:mm" may follow.
    constexpr size_t kCore = 27;
    // This length test guards every index and every Digits call below.
    if (text.size() != kCore && text.size() != kCore + 1 && text.size() != kCore + 6)
        return std::nullopt;
    int y, mo, d, h, mi, s, high, low;
    if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s) || text[19] != '.' ||
        !Digits(text, 20, 4, high) || !Digits(text, 24, 3, low))
        return std::nullopt;
    // Digits yields no negative numbers and four digits end at 9999, so only these bounds are left
    // to test.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // The seven fraction digits come in two pieces: ".1234567" is 1234 * 1000 + 567 ticks.
    const int64_t ticks = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * TicksPerDay +
                          (int64_t(h) * 3600 + mi * 60 + s) * TicksPerSecond + int64_t(high) * 1000 + low;
    if (text.size() == kCore)
        return DateTime(ticks, DateTimeKind::Unspecified);
    int64_t offsetMinutes = 0;
    if (text.size() == kCore + 1) {
        if (text[kCore] != 'Z')
            return std::nullopt;
    } else {
        int oh, om;
        const char sign = text[kCore];
        if ((sign != '+' && sign != '-') || !Digits(text, kCore + 1, 2, oh) || text[kCore + 3] != ':' ||
            !Digits(text, kCore + 4, 2, om) || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike: "-05:30" is -330, not -270.
        offsetMinutes = (sign == '-' ? -1 : 1) * (int64_t(oh) * 60 + om);
        if (offsetMinutes > kMaxOffsetMinutes || offsetMinutes < -kMaxOffsetMinutes)
            return std::nullopt;
    }
    // The instant in UTC, then as local time; both must be dates.
    const int64_t utc = ticks - offsetMinutes * 60 * TicksPerSecond;
    // A valid written date can still leave the range: 0001-01-01T00:00 at "+01:00" lies an hour
    // before tick 0.
    if (utc < 0 || utc > MaxTicks)
        return std::nullopt;
    constexpr int64_t kMaxLocalOffset = 24 * 3600;
    // Held to one day either way before it is multiplied, so the product and sum below cannot
    // overflow.
    if (localOffsetSeconds > kMaxLocalOffset || localOffsetSeconds < -kMaxLocalOffset)
        return std::nullopt;
    const int64_t local = utc + localOffsetSeconds * TicksPerSecond;
    if (local < 0 || local > MaxTicks)
        return std::nullopt;
    // A text ending in "Z" comes back as local time too; its kind is not Utc.
    return DateTime(local, DateTimeKind::Local);
}

} // namespace host
