#pragma once

#include "common/scheduling/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zanvo::Common {

// Conversions between date-times, Unix seconds and three text forms, and trimming to whole
// units. All text is culture-invariant; parsers read the text as UTC and return UTC values.
class TimeUtility {
public:
    // 1970-01-01 00:00:00 UTC
    static constexpr DateTime epoch{621'355'968'000'000'000, DateTimeKind::Utc};

    // Seconds since the epoch after conversion to UTC, the fraction cut toward zero.
    static std::int64_t ToUnixTime(const DateTime& dateTime);
    // Throws std::out_of_range beyond year 1 to 9999.
    static DateTime FromUnixTime(std::int64_t seconds);

    // "yyyy-MM-ddTHH:mm:ss.fffffffZ" of the UTC value.
    static std::string ToJSON(const DateTime& dateTime);
    // "yyyyMMddHHmmssfffffff" of the UTC value.
    static std::string ToSortableNumber(const DateTime& dateTime);
    static bool TryParseSortableNumber(std::string_view text, DateTime& result);
    // "ddd, dd MMM yyyy HH:mm:ss GMT" of the UTC value.
    static std::string ToRFC1123(const DateTime& dateTime);
    static bool TryParseRFC1123(std::string_view text, DateTime& result);
    // 0 for null or text that does not parse.
    static std::int64_t RFC1123StringToUnixTime(const char* text);
    static std::int64_t RFC1123StringToUnixTime(std::string_view text);

    // The local time zone's offset from UTC at that date-time, in ticks.
    static std::int64_t GetCurrentTimeZoneUTCOffset(const DateTime& dateTime);

    // The value less its ticks modulo the unit. Throws std::invalid_argument for a unit of 0.
    static DateTime Trim(const DateTime& dateTime, std::int64_t unitTicks);
    static DateTimeOffset Trim(const DateTimeOffset& dateTime, std::int64_t unitTicks);
    static DateTime TrimToWholeSeconds(const DateTime& dateTime);
    static DateTimeOffset TrimToWholeSeconds(const DateTimeOffset& dateTime);
    static DateTime TrimToWholeMilliSeconds(const DateTime& dateTime);
    static DateTimeOffset TrimToWholeMilliSeconds(const DateTimeOffset& dateTime);
};

}  // namespace Zanvo::Common
