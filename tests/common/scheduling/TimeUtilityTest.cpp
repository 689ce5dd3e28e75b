/*
 * Checks the date and time helpers against fixed values: Unix seconds, three text forms, trimming,
 * and conversion from local time. Values are counted in ticks of 100 nanoseconds, so a fraction of
 * a second has seven digits. The table test writes each value out, reads it back and compares,
 * while the others cover refused text, the ends of the calendar and a chosen time zone. The zone
 * test changes the environment of the whole process and restores it at its end.
 */
#include "common/scheduling/TimeUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

constexpr DateTimeKind UTC = DateTimeKind::Utc;

// One moment in UTC with the results expected for it. The sortable form has 21 digits, 14 for date
// and time and 7 for the fraction.
struct TextCase {
    DateTime utc;
    std::int64_t unix;
    const char* json;
    const char* sortable;
    const char* rfc1123;
};

TEST(TimeUtilityTest, TextFormsAndUnixSecondsOfUtcValues) {
    const std::vector<TextCase> cases = {
        {TimeUtility::epoch, 0, "1970-01-01T00:00:00.0000000Z", "19700101000000000000" "0", "Thu, 01 Jan 1970 00:00:00 GMT"},
        {DateTime::Create(1994, 11, 6, 8, 49, 37, 0, UTC), 784111777, "1994-11-06T08:49:37.0000000Z",
         "199411060849370000000", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {DateTime::Create(2024, 2, 29, 23, 59, 59, 9'999'999, UTC), 1709251199, "2024-02-29T23:59:59.9999999Z",
         "202402292359599999999", "Thu, 29 Feb 2024 23:59:59 GMT"},
        {DateTime::Create(1969, 12, 31, 23, 59, 58, 5'000'000, UTC), -1, "1969-12-31T23:59:58.5000000Z",
         "196912312359585000000", "Wed, 31 Dec 1969 23:59:58 GMT"},
        {DateTime::Create(1, 1, 1, 0, 0, 0, 0, UTC), -62135596800, "0001-01-01T00:00:00.0000000Z",
         "000101010000000000000", "Mon, 01 Jan 0001 00:00:00 GMT"},
        {DateTime::Create(9999, 12, 31, 23, 59, 59, 9'999'999, UTC), 253402300799, "9999-12-31T23:59:59.9999999Z",
         "999912312359599999999", "Fri, 31 Dec 9999 23:59:59 GMT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Seconds are cut toward zero: half past second 58 before the epoch is 1.5 seconds early
        // and gives -1.
        EXPECT_EQ(TimeUtility::ToUnixTime(c.utc), c.unix);
        EXPECT_EQ(TimeUtility::ToJSON(c.utc), c.json);
        EXPECT_EQ(TimeUtility::ToSortableNumber(c.utc), c.sortable);
        EXPECT_EQ(TimeUtility::ToRFC1123(c.utc), c.rfc1123);

        DateTime parsed;
        ASSERT_TRUE(TimeUtility::TryParseSortableNumber(c.sortable, parsed));
        EXPECT_EQ(parsed, c.utc);
        ASSERT_TRUE(TimeUtility::TryParseRFC1123(c.rfc1123, parsed));
        // The RFC 1123 form carries no fraction, so what comes back is the value trimmed to its
        // second.
        EXPECT_EQ(parsed, TimeUtility::TrimToWholeSeconds(c.utc));
        // Compared with the parsed value and not with the table, because trimming can change the
        // count: 23:59:58.5 on the last day of 1969 gives -1, but its text reads 23:59:58, which
        // is -2.
        EXPECT_EQ(TimeUtility::RFC1123StringToUnixTime(c.rfc1123), TimeUtility::ToUnixTime(parsed));
        EXPECT_EQ(TimeUtility::FromUnixTime(TimeUtility::ToUnixTime(parsed)), parsed);
    }
}

TEST(TimeUtilityTest, TextThatDoesNotMatchExactlyIsRefused) {
    // Most entries are a valid 21-digit text with one thing wrong, so a failure points to the
    // check that let it through.
    const std::vector<const char*> sortable = {
        "",
        "19941106084937000000",     // 20 digits
        "1994110608493700000000",   // 22
        "1994110608493700000x0",
        "199413060849370000000",    // month 13
        "199402300849370000000",    // 30 February
        "202302290000000000000",    // not a leap year
        "199411062449370000000",    // hour 24
        "199411060860370000000",    // minute 60
        "000001010000000000000",    // year 0
        " 99411060849370000000",
    };
    for (const char* text : sortable) {
        DateTime parsed;
        EXPECT_FALSE(TimeUtility::TryParseSortableNumber(text, parsed)) << text;
    }
    const std::vector<const char*> rfc = {
        "",
        "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sun, 6 Nov 1994 08:49:37 GMT",
        "Mon, 06 Nov 1994 08:49:37 GMT",   // the day name disagrees
        "sun, 06 Nov 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:37 GMT ",
        "Sun, 31 Nov 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:60 GMT",
        "Sun 06 Nov 1994 08:49:37 GMT",
        "Sun, 06 Nox 1994 08:49:37 GMT",
        "Sunday, 06-Nov-94 08:49:37 GMT",
    };
    for (const char* text : rfc) {
        DateTime parsed;
        EXPECT_FALSE(TimeUtility::TryParseRFC1123(text, parsed)) << text;
        // Refused text gives 0, which is also the correct answer for the epoch itself. A caller
        // who must tell them apart needs TryParseRFC1123.
        EXPECT_EQ(TimeUtility::RFC1123StringToUnixTime(text), 0) << text;
    }
    EXPECT_EQ(TimeUtility::RFC1123StringToUnixTime(static_cast<const char*>(nullptr)), 0);
}

TEST(TimeUtilityTest, TrimRoundsDownToAWholeUnitAndKeepsKindAndOffset) {
    const DateTime noon = DateTime::Create(2020, 5, 17, 12, 0, 0, 7'654'321, DateTimeKind::Local);
    EXPECT_EQ(TimeUtility::TrimToWholeSeconds(noon), DateTime::Create(2020, 5, 17, 12, 0, 0, 0, DateTimeKind::Local));
    // A millisecond is 10,000 ticks, so 7,654,321 drops to 7,650,000.
    EXPECT_EQ(TimeUtility::TrimToWholeMilliSeconds(noon),
              DateTime::Create(2020, 5, 17, 12, 0, 0, 7'650'000, DateTimeKind::Local));
    EXPECT_EQ(TimeUtility::Trim(noon, DateTime::TicksPerHour), DateTime::Create(2020, 5, 17, 12, 0, 0, 0, DateTimeKind::Local));

    const DateTimeOffset withOffset{noon.ticks, 2 * DateTime::TicksPerHour};
    const DateTimeOffset trimmed = TimeUtility::TrimToWholeSeconds(withOffset);
    // The offset takes no part in the trimming: the ticks come out as they do without one, and the
    // offset is carried over unchanged.
    EXPECT_EQ(trimmed.ticks, TimeUtility::TrimToWholeSeconds(noon).ticks);
    EXPECT_EQ(trimmed.offsetTicks, 2 * DateTime::TicksPerHour);
    EXPECT_EQ(TimeUtility::TrimToWholeMilliSeconds(withOffset).ticks, TimeUtility::TrimToWholeMilliSeconds(noon).ticks);
    EXPECT_THROW(TimeUtility::Trim(noon, 0), std::invalid_argument);
}

TEST(TimeUtilityTest, LocalAndUnspecifiedValuesAreConvertedToUtcFirst) {
    // A fixed zone, five hours west of UTC, with summer time from March to November.
    const char* previous = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the text that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    // Makes the C library read the changed TZ variable again.
    tzset();

    const DateTime winterLocal = DateTime::Create(2021, 1, 15, 7, 30, 0, 0, DateTimeKind::Local);
    const DateTime summerUnspecified = DateTime::Create(2021, 7, 15, 7, 30, 0, 1234, DateTimeKind::Unspecified);
    // Winter time is five hours behind UTC, so 07:30 becomes 12:30.
    EXPECT_EQ(TimeUtility::ToJSON(winterLocal), "2021-01-15T12:30:00.0000000Z");
    // An unspecified kind is treated as local. Summer time is four hours behind, giving 11:30, and
    // the 1234 ticks survive as .0001234.
    EXPECT_EQ(TimeUtility::ToJSON(summerUnspecified), "2021-07-15T11:30:00.0001234Z");
    EXPECT_EQ(TimeUtility::ToUnixTime(winterLocal),
              TimeUtility::ToUnixTime(DateTime::Create(2021, 1, 15, 12, 30, 0, 0, UTC)));
    EXPECT_EQ(TimeUtility::GetCurrentTimeZoneUTCOffset(winterLocal), -5 * DateTime::TicksPerHour);
    EXPECT_EQ(TimeUtility::GetCurrentTimeZoneUTCOffset(DateTime::Create(2021, 7, 15, 12, 0, 0, 0, UTC)),
              -4 * DateTime::TicksPerHour);

    // The checks above are EXPECTs, which carry on after a failure, so the zone is still restored.
    // An ASSERT would return early and leave it set for later tests.
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(TimeUtilityTest, UnixSecondsOutsideTheCalendarAreRefused) {
    // One second past the last second of year 9999; the next line is one second before year 1.
    EXPECT_THROW(TimeUtility::FromUnixTime(253402300800), std::out_of_range);
    EXPECT_THROW(TimeUtility::FromUnixTime(-62135596801), std::out_of_range);
    EXPECT_THROW(DateTime::Create(2021, 2, 29), std::out_of_range);
    // Ticks outside the calendar are written as its ends, never as garbage.
    EXPECT_EQ(TimeUtility::ToRFC1123(DateTime{-5, UTC}), "Mon, 01 Jan 0001 00:00:00 GMT");
    EXPECT_EQ(TimeUtility::ToJSON(DateTime{INT64_MAX, UTC}), "9999-12-31T23:59:59.9999999Z");
    // The fraction is cut toward zero on both sides of the epoch.
    EXPECT_EQ(TimeUtility::ToUnixTime(DateTime{TimeUtility::epoch.ticks + 19'999'999, UTC}), 1);
    // 19,999,999 ticks are just under two seconds. Rounding down would give -2 here.
    EXPECT_EQ(TimeUtility::ToUnixTime(DateTime{TimeUtility::epoch.ticks - 19'999'999, UTC}), -1);
}

}  // namespace
}  // namespace Zanvo::Common
