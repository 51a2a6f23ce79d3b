#include <gtest/gtest.h>

#include <climits>

#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
#include "time/DateTime.hpp"
#include "time/Random.hpp"

using host::DateTime;
using host::DateTimeKind;

namespace host {
void PrintTo(const DateTime& d, std::ostream* out) {
    *out << d.ToIsoString();
}
} // namespace host

namespace {

TEST(DateTime, Conversions) {
    struct Case {
        const char* title;
        DateTime date;
        const char* iso;
        int64_t unixSeconds;
        int32_t saturated;
    };
    const Case cases[] = {
        {"the zero date", DateTime(), "0001-01-01T00:00:00.0000000", -62135596800LL, INT32_MIN},
        {"the Unix epoch", DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), "1970-01-01T00:00:00.0000000Z", 0, 0},
        {"just before", DateTime(DateTime::UnixEpochTicks - 1), "1969-12-31T23:59:59.9999999", -1, -1},
        {"a leap day", DateTime(2024, 2, 29, 13, 45, 30, DateTimeKind::Utc), "2024-02-29T13:45:30.0000000Z", 1709214330,
         1709214330},
        {"the last 32-bit second", DateTime(2038, 1, 19, 3, 14, 7), "2038-01-19T03:14:07.0000000", 2147483647,
         INT32_MAX},
        {"one second after it", DateTime(2038, 1, 19, 3, 14, 8), "2038-01-19T03:14:08.0000000", 2147483648LL,
         INT32_MAX},
        {"far after 2038", DateTime(2100, 3, 1), "2100-03-01T00:00:00.0000000", 4107542400LL, INT32_MAX},
        {"the last date", DateTime(DateTime::MaxTicks), "9999-12-31T23:59:59.9999999", 253402300799LL, INT32_MAX},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.date.ToIsoString(), c.iso) << c.title;
        EXPECT_EQ(c.date.ToUnixSeconds(), c.unixSeconds) << c.title;
        EXPECT_EQ(c.date.ToUnixSecondsInt32(), c.saturated) << c.title;
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseIso(c.iso, parsed)) << c.title;
        EXPECT_EQ(parsed, c.date) << c.title;
        EXPECT_EQ(parsed.Kind(), c.date.Kind()) << c.title;
    }
    EXPECT_TRUE(DateTime().IsZero());
    EXPECT_EQ(DateTime().Year(), 1);
    EXPECT_EQ(DateTime().DayOfWeek(), 1) << "0001-01-01 was a Monday";
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfWeek(), 4);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::SaturateToInt32(INT64_MIN), INT32_MIN);
    EXPECT_EQ(DateTime::SaturateToInt32(-5), -5);
}

TEST(DateTime, UnixAndFileTimes) {
    EXPECT_EQ(DateTime::FromUnixSeconds(1709214330), DateTime(2024, 2, 29, 13, 45, 30));
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1) << "rounds down before the epoch";
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1500).ToUnixSeconds(), 1);
    EXPECT_EQ(DateTime(1601, 1, 1).ToFileTime(), 0);
    EXPECT_EQ(DateTime::FromFileTime(0), DateTime(1601, 1, 1));
    EXPECT_EQ(DateTime::FromFileTime(DateTime(2024, 2, 29).ToFileTime()), DateTime(2024, 2, 29));
    // Counts beyond the range of dates give the first or the last date instead of overflowing.
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromFileTime(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(DateTime::MaxTicks).AddSeconds(10).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime().AddSeconds(-10).Ticks(), 0);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 28).AddSeconds(1e-7).Ticks(), DateTime(2024, 2, 28).Ticks() + 1)
        << "one tick added to a date of today is not lost";
}

TEST(DateTime, ParsingRejectsWhatIsNoDate) {
    DateTime d;
    ASSERT_TRUE(DateTime::TryParseIso("2024-02-29T10:00:00.5Z", d));
    EXPECT_EQ(d, DateTime(2024, 2, 29, 10).AddSeconds(0.5));
    ASSERT_TRUE(DateTime::TryParseIso("2024-02-29", d));
    EXPECT_EQ(d, DateTime(2024, 2, 29));
    for (const char* bad :
         {"", "garbage", "2023-02-29", "2023-04-31", "1900-02-29", "2023-13-01", "2023-00-10", "0000-01-01",
          "2023-01-01T24:00:00", "2023-01-01T10:60:00", "2023-1-1", " 2023-01-01", "+2023-01-01", "2023-01-01T10:00",
          "2023-01-01T10:00:00.", "2023-01-01T10:00:00X", "2023-01-01T10:00:00ZZ"})
        EXPECT_FALSE(DateTime::TryParseIso(bad, d)) << bad;
}

TEST(Clock, FramesTimeScaleAndASetDate) {
    host::RuntimeOptions o;
    o.frameDelta = 0.25;
    host::Runtime rt(o);
    host::Clock::SetNow(DateTime(2024, 5, 1, 12, 0, 0), 2 * 3600);
    rt.StepFrames(2);
    host::Clock::SetTimeScale(0.5);
    rt.Step();
    EXPECT_EQ(host::Clock::FrameCount(), 3);
    EXPECT_DOUBLE_EQ(host::Clock::Time(), 0.625);
    EXPECT_DOUBLE_EQ(host::Clock::DeltaTime(), 0.125);
    EXPECT_DOUBLE_EQ(host::Clock::UnscaledTime(), 0.75);
    EXPECT_EQ(host::Clock::UtcNow(), DateTime(2024, 5, 1, 12, 0, 0).AddSeconds(0.75)) << "the set date moves on";
    EXPECT_EQ(host::Clock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(host::Clock::Now(), DateTime(2024, 5, 1, 14, 0, 0).AddSeconds(0.75));
    EXPECT_EQ(host::Clock::Now().Kind(), DateTimeKind::Local);
}

TEST(Random, SeededRangesStayInBounds) {
    host::Random::Seed(7);
    float first = host::Random::Value();
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int n = host::Random::Range(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        sawMin = sawMin || n == 3;
        sawTop = sawTop || n == 5;
        float f = host::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(host::Random::Range(4, 4), 4) << "an empty range gives its minimum";
    host::Random::Seed(7);
    EXPECT_EQ(host::Random::Value(), first) << "a seed repeats the sequence";
}

} // namespace
