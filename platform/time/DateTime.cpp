#include "time/DateTime.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace host {
namespace {
// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162; // 719162 days from 0001-01-01 to 1970-01-01
}
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}
} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    ticks_ = days * TicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, kind);
}
DateTime DateTime::FromUnixMilliseconds(int64_t ms, DateTimeKind kind) {
    return DateTime(UnixEpochTicks + ms * 10000, kind);
}
DateTime DateTime::FromFileTime(int64_t fileTime, DateTimeKind kind) {
    return DateTime(FileTimeEpochTicks + fileTime, kind);
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) < 6) {
        consumed = 0;
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) < 3)
            return false;
    }
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return false;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t fraction = 0;
    size_t i = static_cast<size_t>(consumed);
    if (i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            if (digits < 7) {
                fraction = fraction * 10 + (text[i] - '0');
                ++digits;
            }
            ++i;
        }
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    if (i < text.size() && text[i] == 'Z') {
        kind = DateTimeKind::Utc;
        ++i;
    }
    if (i != text.size())
        return false;
    out = DateTime(y, mo, d, h, mi, s, kind);
    out.ticks_ += fraction;
    return true;
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t diff = ticks_ - UnixEpochTicks;
    int64_t q = diff / TicksPerSecond;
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
int64_t DateTime::ToFileTime() const { return ticks_ - FileTimeEpochTicks; }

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
int DateTime::Hour() const { return static_cast<int>((ticks_ % TicksPerDay) / (TicksPerSecond * 3600)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ / (TicksPerSecond * 60)) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }
int DateTime::DayOfYear() const {
    return static_cast<int>(ticks_ / TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddSeconds(double seconds) const {
    double t = static_cast<double>(ticks_) + seconds * TicksPerSecond;
    if (!(t >= 0))
        t = 0;
    if (t > static_cast<double>(MaxTicks))
        t = static_cast<double>(MaxTicks);
    return DateTime(static_cast<int64_t>(std::llround(t)), kind_);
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
