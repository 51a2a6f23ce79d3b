/*
 * Checks calendar dates, their text forms, the frame clock and seeded random numbers. The larger
 * date tests walk tables whose rows pair an input with its expected results, and a failed check
 * names its row. Two dates of different kinds (UTC, local, unspecified) can compare equal, so the
 * kind has its own checks where it matters. Out-of-range arithmetic is expected to stop at the
 * first or last date, while impossible calendar parts are refused. The Clock tests create a
 * Runtime before they use the static clock, and Random is seeded before any number is drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "runtime/Runtime.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"
#include "time/DateTime.hpp"
#include "time/Random.hpp"

using host::DateTime;
using host::DateTimeKind;

namespace host {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of DateTime. Without it a failed comparison would not show the date as readable text.
void PrintTo(const DateTime& d, std::ostream* out) {
    *out << d.ToIsoString();
}
} // namespace host

namespace {

// Each row is checked in both directions: the date gives the text and the counts, and the text
// parses back to the same date and kind.
TEST(DateTime, Conversions) {
    struct Case {
        const char* title;
        DateTime date;
        const char* iso;
        // Whole seconds since 1970, rounded down, so one tick before the epoch is -1 and not 0.
        int64_t unixSeconds;
        // The same count held within 32 bits: 2147483648 becomes INT32_MAX, and the zero date's
        // -62135596800 becomes INT32_MIN.
        int32_t saturated;
    };
    // The texts carry seven fraction digits because a tick is 100 nanoseconds; one tick before the
    // epoch therefore ends in .9999999. A "Z" appears only in the rows whose date is of the UTC
    // kind.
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
        // ASSERT leaves the test here, because the comparisons below would mean nothing with a
        // date that was not parsed.
        ASSERT_TRUE(DateTime::TryParseIso(c.iso, parsed)) << c.title;
        EXPECT_EQ(parsed, c.date) << c.title;
        // Equality does not look at the kind, so a lost "Z" would pass the line above and show
        // only here.
        EXPECT_EQ(parsed.Kind(), c.date.Kind()) << c.title;
    }
    EXPECT_TRUE(DateTime().IsZero());
    EXPECT_EQ(DateTime().Year(), 1);
    EXPECT_EQ(DateTime().DayOfWeek(), 1) << "0001-01-01 was a Monday";
    // 29 February 2024 was a Thursday: with Monday as 1, that is 4.
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfWeek(), 4);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::SaturateToInt32(INT64_MIN), INT32_MIN);
    // A count that already fits in 32 bits passes through unchanged, negative ones included.
    EXPECT_EQ(DateTime::SaturateToInt32(-5), -5);
}

TEST(DateTime, UnixAndFileTimes) {
    // The left side is UTC and the right side has no kind given, so this line also relies on
    // equality ignoring the kind.
    EXPECT_EQ(DateTime::FromUnixSeconds(1709214330), DateTime(2024, 2, 29, 13, 45, 30));
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
    // -1 ms is -0.001 s, and rounding down gives -1; plain integer division would cut it to 0.
    // Above the epoch, 1500 ms gives 1 by the same rule.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1) << "rounds down before the epoch";
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1500).ToUnixSeconds(), 1);
    // File times count from the start of 1601, so that date is 0 in both directions.
    EXPECT_EQ(DateTime(1601, 1, 1).ToFileTime(), 0);
    EXPECT_EQ(DateTime::FromFileTime(0), DateTime(1601, 1, 1));
    EXPECT_EQ(DateTime::FromFileTime(DateTime(2024, 2, 29).ToFileTime()), DateTime(2024, 2, 29));
    // Counts beyond the range of dates give the first or the last date instead of overflowing.
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX).Ticks(), DateTime::MaxTicks);
    // The lower limit is tick 0, the zero date; a wrapped multiplication could land on an
    // arbitrary date instead.
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromFileTime(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(DateTime::MaxTicks).AddSeconds(10).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime().AddSeconds(-10).Ticks(), 0);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    // The ticks of a date in 2024 are about 6.4e17, where neighbouring doubles lie 128 apart. The
    // seconds must be turned into whole ticks before they are added, since a sum made in double
    // would swallow a single tick.
    EXPECT_EQ(DateTime(2024, 2, 28).AddSeconds(1e-7).Ticks(), DateTime(2024, 2, 28).Ticks() + 1)
        << "one tick added to a date of today is not lost";
}

// The first two texts show what may be left out: the fraction can be shorter than seven digits,
// and the time can be missing altogether. The list then holds texts that come close to a date but
// must be refused.
TEST(DateTime, ParsingRejectsWhatIsNoDate) {
    DateTime d;
    ASSERT_TRUE(DateTime::TryParseIso("2024-02-29T10:00:00.5Z", d));
    EXPECT_EQ(d, DateTime(2024, 2, 29, 10).AddSeconds(0.5));
    ASSERT_TRUE(DateTime::TryParseIso("2024-02-29", d));
    EXPECT_EQ(d, DateTime(2024, 2, 29));
    // Among these are days missing from their month (1900 was no leap year, being divisible by 100
    // but not by 400), fields out of range, fields without their leading zero, a sign or space in
    // front, a time without seconds, a point without digits and characters after the end.
    for (const char* bad :
         {"", "garbage", "2023-02-29", "2023-04-31", "1900-02-29", "2023-13-01", "2023-00-10", "0000-01-01",
          "2023-01-01T24:00:00", "2023-01-01T10:60:00", "2023-1-1", " 2023-01-01", "+2023-01-01", "2023-01-01T10:00",
          "2023-01-01T10:00:00.", "2023-01-01T10:00:00X", "2023-01-01T10:00:00ZZ"})
        EXPECT_FALSE(DateTime::TryParseIso(bad, d)) << bad;
}

// IsValidDate and the constructor have to agree: where the first says no, the second throws
// InvalidDateError with a message that quotes the refused parts.
TEST(DateTime, ADateFromPartsRefusesAnImpossibleDate) {
    struct Row {
        int y, m, d, h, mi, s;
        // The expected part of the message. The full stop right after the day shows that a time of
        // midnight is left out, while 24:00:00 or 12:-1:00 is quoted. The INT_MIN row checks only
        // the opening words.
        const char* refusal; // empty: a date
    } rows[] = {
        {2024, 2, 29, 0, 0, 0, ""},
        {2000, 2, 29, 23, 59, 59, ""},
        {1, 1, 1, 0, 0, 0, ""},
        {9999, 12, 31, 23, 59, 59, ""},
        {2023, 2, 29, 0, 0, 0, "There is no date 2023-02-29."},
        {1900, 2, 29, 0, 0, 0, "There is no date 1900-02-29."},
        {2024, 6, 31, 0, 0, 0, "There is no date 2024-06-31."},
        {2024, 0, 1, 0, 0, 0, "There is no date 2024-00-01."},
        {2024, 1, 1, 24, 0, 0, "There is no date 2024-01-01 24:00:00."},
        {2024, 1, 1, 12, -1, 0, "There is no date 2024-01-01 12:-1:00."},
        {0, 12, 31, 0, 0, 0, "There is no date 0000-12-31."},
        {10000, 1, 1, 0, 0, 0, "There is no date 10000-01-01."},
        {INT_MIN, INT_MIN, INT_MIN, 0, 0, 0, "There is no date"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.y) + "-" + std::to_string(row.m) + "-" + std::to_string(row.d));
        // An empty refusal marks a valid row, so !*row.refusal is true exactly when the date
        // should be accepted.
        EXPECT_EQ(DateTime::IsValidDate(row.y, row.m, row.d, row.h, row.mi, row.s), !*row.refusal);
        if (!*row.refusal) {
            DateTime d(row.y, row.m, row.d, row.h, row.mi, row.s);
            EXPECT_EQ(d.Year(), row.y);
            EXPECT_EQ(d.Month(), row.m);
            EXPECT_EQ(d.Day(), row.d);
            continue;
        }
        // Reaching ADD_FAILURE means that the constructor accepted an impossible date. An
        // exception of another type is not caught here and fails the test through GoogleTest.
        try {
            DateTime(row.y, row.m, row.d, row.h, row.mi, row.s);
            ADD_FAILURE() << "no error";
        } catch (const host::InvalidDateError& e) {
            EXPECT_NE(std::string(e.what()).find(row.refusal), std::string::npos) << e.what();
        }
    }
}

// Writing and reading are checked with separate tables, since they are not exact inverses: a UTC
// date is written with "Z", but that text is read back as local time.
TEST(DateTime, RoundTripTextIsWrittenAndReadExactly) {
    constexpr int64_t hour = 3600;
    const DateTime utc = DateTime(2024, 2, 29, 13, 45, 30, DateTimeKind::Utc);
    struct Case {
        const char* title;
        DateTime date;
        // Used when a local date is written and when a text with "Z" or an offset is read. The UTC
        // row passes five hours and still expects its own time and "Z", and the unspecified rows
        // ignore it too.
        int64_t offset; // local time's offset from UTC, in seconds
        const char* text;
    };
    // An offset of -(5 * 3600 + 1800) seconds must come out as -05:30: the sign belongs to hours
    // and minutes together. Local time at offset 0 is written +00:00 and not "Z", which keeps it
    // apart from UTC.
    const Case written[] = {
        {"the earliest date, unspecified", DateTime(), 0, "0001-01-01T00:00:00.0000000"},
        {"UTC with a fraction", DateTime(utc.Ticks() + 1234567, DateTimeKind::Utc), 5 * hour,
         "2024-02-29T13:45:30.1234567Z"},
        {"local east of UTC", DateTime(2024, 5, 1, 14, 0, 0, DateTimeKind::Local), 2 * hour,
         "2024-05-01T14:00:00.0000000+02:00"},
        {"local west of UTC", DateTime(2024, 5, 1, 14, 0, 0, DateTimeKind::Local), -(5 * hour + 1800),
         "2024-05-01T14:00:00.0000000-05:30"},
        {"local at UTC", DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Local), 0,
         "9999-12-31T23:59:59.0000000+00:00"},
    };
    for (auto& c : written)
        EXPECT_EQ(c.date.ToRoundTripString(c.offset), c.text) << c.title;

    // A text with "Z" or an offset names an instant, read as local time at the reader's offset.
    const Case read[] = {
        {"the default text", DateTime(), 3 * hour, "0001-01-01T00:00:00.0000000"},
        {"UTC, read an hour east", DateTime(2024, 2, 29, 14, 45, 30, DateTimeKind::Local), hour,
         "2024-02-29T13:45:30.0000000Z"},
        {"the same offset", DateTime(2024, 5, 1, 14, 0, 0, DateTimeKind::Local), 2 * hour,
         "2024-05-01T14:00:00.0000000+02:00"},
        {"another offset, across the year", DateTime(2023, 12, 31, 18, 30, 0, DateTimeKind::Local), -hour,
         "2024-01-01T01:00:00.0000000+05:30"},
        {"the last tick", DateTime(DateTime::MaxTicks, DateTimeKind::Unspecified), 0, "9999-12-31T23:59:59.9999999"},
    };
    // For the row across the year, 01:00 at +05:30 is 19:30 UTC on the day before, and a reader at
    // -01:00 sees 18:30 on 31 December 2023. A text without a suffix is not shifted and stays
    // unspecified.
    for (auto& c : read) {
        auto parsed = DateTime::ParseRoundTrip(c.text, c.offset);
        ASSERT_TRUE(parsed) << c.title;
        EXPECT_EQ(*parsed, c.date) << c.title;
        EXPECT_EQ(parsed->Kind(), c.date.Kind()) << c.title;
    }
    for (auto& c : written) {
        // The UTC row is skipped because its text reads as local time: 13:45:30Z at five hours
        // east gives 18:45:30, not the date that was written.
        if (c.date.Kind() != DateTimeKind::Utc) {
            EXPECT_EQ(DateTime::ParseRoundTrip(c.text, c.offset), c.date) << c.title << " reads back";
        }
    }

    // A mebibyte of digits, to check that a very long text is refused like any other.
    const std::string huge(1 << 20, '9');
    // This form is stricter than TryParseIso: exactly seven fraction digits, a capital "Z" and an
    // offset with a colon. One literal is split in two because a hex escape takes in every hex
    // digit after it, so "024" would become part of the escape. The last two are well-formed, but
    // their instants in UTC fall before year 1 and after year 9999.
    for (const std::string& bad : std::vector<std::string>{
             "", "garbage", "2024-02-30T00:00:00.0000000", "2024-01-01T00:00:00.000000", "2024-01-01T00:00:00.00000000",
             "2024-01-01 00:00:00.0000000", "2024-01-01T00:00:00.0000000z", "2024-01-01T00:00:00.0000000+15:00",
             "2024-01-01T00:00:00.0000000+02:60", "2024-01-01T00:00:00.0000000+0200", "2024-01-01T00:00:00",
             "0000-01-01T00:00:00.0000000", "2024-01-01T24:00:00.0000000", "2024-01-01T00:00:00.00000-1",
             "2024-01-01T00:00:00.0000000\xff",
             "\xd9\xa2"
             "024-01-01T00:00:00.0000000",
             huge, "0001-01-01T00:00:00.0000000+01:00", "9999-12-31T23:00:00.0000000-02:00"})
        EXPECT_FALSE(DateTime::ParseRoundTrip(bad, 0)) << host::text::Excerpt(bad);
    // 23:00 UTC on the last day is 01:00 on 1 January 10000 for a reader two hours east, so the
    // range is checked after the shift to local time.
    EXPECT_FALSE(DateTime::ParseRoundTrip("9999-12-31T23:00:00.0000000Z", 2 * hour))
        << "an instant whose local time lies beyond the last date";
}

// The day is kept where the target month has it and otherwise becomes that month's last day; the
// time of day stays, down to the half second.
TEST(DateTime, AddingCalendarMonthsClampsTheDay) {
    struct Case {
        DateTime from;
        int64_t months;
        DateTime expected;
    };
    // 31 May 2024 plus 13 months reaches June 2025, which has 30 days, so the result is the 30th.
    // A month beyond year 9999 gives the last tick, and one before year 1 gives the zero date. The
    // INT64 rows need the range check to come before any sum that could overflow.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 30, 0), 1, DateTime(2024, 2, 29, 10, 30, 0)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15).AddSeconds(0.5), 1, DateTime(2025, 1, 15).AddSeconds(0.5)},
        {DateTime(2024, 5, 31), 13, DateTime(2025, 6, 30)},
        {DateTime(), 1, DateTime(1, 2, 1)},
        {DateTime(9999, 12, 1), 1, DateTime(DateTime::MaxTicks)},
        {DateTime(9999, 11, 30), 1, DateTime(9999, 12, 30)},
        {DateTime(), -1, DateTime()},
        {DateTime(2024, 1, 1), INT64_MAX, DateTime(DateTime::MaxTicks)},
        {DateTime(2024, 1, 1), INT64_MIN, DateTime()},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToIsoString() << " + " << c.months;
    // Checked apart from the table, where equality would not notice a changed kind.
    EXPECT_EQ(DateTime(2024, 1, 31, 0, 0, 0, DateTimeKind::Local).AddMonths(1).Kind(), DateTimeKind::Local);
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
    // The set date advances with unscaled time: slowing the game does not slow the calendar.
    EXPECT_EQ(host::Clock::UtcNow(), DateTime(2024, 5, 1, 12, 0, 0).AddSeconds(0.75)) << "the set date moves on";
    EXPECT_EQ(host::Clock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(host::Clock::Now(), DateTime(2024, 5, 1, 14, 0, 0).AddSeconds(0.75));
    EXPECT_EQ(host::Clock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(host::Clock::LocalOffsetSeconds(), 2 * 3600);
}

// The offset is added before the time of day is dropped. 23:30 on 28 February at +1 h is already
// the 29th, and 00:30 on 1 March at -1 h is still the 29th. No frame is stepped, so SetNow must
// take effect at once.
TEST(Clock, TodayIsTheLocalDateOfASetTime) {
    host::Runtime rt;
    struct Row {
        DateTime utc;
        int64_t offset;
        DateTime today;
    } rows[] = {
        {DateTime(2026, 12, 24, 18, 0, 0), 0, DateTime(2026, 12, 24)},
        {DateTime(2024, 2, 28, 23, 30, 0), 3600, DateTime(2024, 2, 29)},
        {DateTime(2024, 3, 1, 0, 30, 0), -3600, DateTime(2024, 2, 29)},
        {DateTime(2026, 12, 31, 23, 0, 0), 2 * 3600, DateTime(2027, 1, 1)},
    };
    for (const Row& row : rows) {
        host::Clock::SetNow(row.utc, row.offset);
        EXPECT_EQ(host::Clock::Today(), row.today) << row.utc.ToIsoString();
        EXPECT_EQ(host::Clock::Today().Hour(), 0);
    }
}

// The integer range leaves out its upper bound, while the float range may reach it.
TEST(Random, SeededRangesStayInBounds) {
    host::Random::Seed(7);
    // Drawn straight after seeding, because the last check seeds again and compares the first
    // number of the new sequence with it.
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
    // Bounds alone would also pass for a generator stuck on one number; over 2000 draws both 3 and
    // 5 have to turn up.
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(host::Random::Range(4, 4), 4) << "an empty range gives its minimum";
    host::Random::Seed(7);
    EXPECT_EQ(host::Random::Value(), first) << "a seed repeats the sequence";
}

} // namespace
