/*
 * Turns tick counts since 0001-01-01 into calendar fields, Unix seconds and fixed-width texts, and
 * back. The formatters first convert to UTC, then split the ticks into a date through CivilOf and
 * a time of day through the DateTime getters. The parsers go the other way: they check length and
 * digits, then the ranges, and only then call DateTime::Create, which throws on bad fields. They
 * write their result on success alone. Local time enters through LocalOffsetAtUtc, which asks the
 * C library.
 */
#include "common/scheduling/TimeUtility.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Zanvo::Common {

namespace {

// Days between 0001-01-01 and 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t DAYS_TO_1970 = 719'162;

constexpr std::array<const char*, 7> DAY_NAMES{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MONTH_NAMES{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Civil-date conversions relative to 1970-01-01 (after H. Hinnant's public-domain algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of a year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The month number is March 0 to February 11; adding -3 wraps in unsigned arithmetic but the
    // sum comes out right. 1 April gives (153 * 1 + 2) / 5 = 31, the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. The last term makes 1970-01-01 day 0: era 4 gives 584388,
    // the day within the era is 135080, and together they are 719468.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, with the same March-based years. Day 0 gives era 4, year of era
// 369, day of year 306 and month number 10, which is 1 January; the year 1969 then becomes 1970.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative days, where C++ would
    // round toward zero.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count, so that dividing by 365 cannot run into the next
    // year on a leap day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Needs ticks of 0 or more, because the division rounds toward zero. ToUniversalTime clamps, so
// the formatters meet this.
Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TicksPerDay - DAYS_TO_1970);
}

std::int64_t TicksOfDay(std::int64_t ticks) {
    return ticks % DateTime::TicksPerDay;
}

// The local zone's offset (ticks) at a UTC instant; 0 when the C library cannot tell.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    const auto seconds = static_cast<std::time_t>((utcTicks - TimeUtility::epoch.ticks) / DateTime::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time: 7200 for two hours
    // ahead.
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks);
}


// Does not check the bounds of the text, so callers test its length first. Signs and spaces are
// refused; after a failure value may hold part of the number.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, std::int64_t& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The match is exact, including case; -1 means not found.
int FindName(std::string_view name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return -1;
}

bool IsValidDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The month is tested before DaysInMonth uses it as an index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(static_cast<int>(year), static_cast<int>(month));
}

// A leap second, written as 60, is refused.
bool IsValidTime(std::int64_t hour, std::int64_t minute, std::int64_t second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

}  // namespace

DateTime DateTime::Create(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
                          DateTimeKind kind) {
    if (!IsValidDate(year, month, day) || !IsValidTime(hour, minute, second) || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // The checks above come first, since a negative month or day would turn into a huge unsigned
    // number here. 1970-01-01 yields 0 + 719162 days.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DAYS_TO_1970;
    return {days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond + fractionTicks,
            kind};
}

int DateTime::Year() const { return CivilOf(ticks).year; }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::Hour() const { return static_cast<int>(TicksOfDay(ticks) / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TicksOfDay(ticks) / TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TicksOfDay(ticks) / TicksPerSecond % 60); }
std::int64_t DateTime::FractionTicks() const { return ticks % TicksPerSecond; }

// Sunday is 0, matching DAY_NAMES. 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / TicksPerDay + 1) % 7);
}

// Any kind other than Utc is read as local time. The second lookup matters near a clock change: if
// a zone goes from +1 to +2 hours at 01:00 UTC, local 01:30 first gets +2 and the guess 23:30 of
// the day before; the offset there is +1, which gives the right 00:30.
DateTime DateTime::ToUniversalTime() const {
    // Ticks outside the calendar are held at its ends, so that no arithmetic below overflows.
    const std::int64_t clamped = ClampTicks(ticks);
    if (kind == DateTimeKind::Utc) {
        return {clamped, DateTimeKind::Utc};
    }
    // The offset belongs to the UTC instant; a first guess from the local reading is refined once.
    const std::int64_t guess = clamped - LocalOffsetAtUtc(clamped);
    // Clamped again, as subtracting the offset can step past either end of the calendar.
    return {ClampTicks(clamped - LocalOffsetAtUtc(guess)), DateTimeKind::Utc};
}

std::int64_t TimeUtility::ToUnixTime(const DateTime& dateTime) {
    // Half a second before the epoch gives 0, and one and a half seconds before gives -1.
    return (dateTime.ToUniversalTime().ticks - epoch.ticks) / DateTime::TicksPerSecond;
}

DateTime TimeUtility::FromUnixTime(std::int64_t seconds) {
    constexpr std::int64_t minSeconds = -epoch.ticks / DateTime::TicksPerSecond;
    constexpr std::int64_t maxSeconds = (DateTime::MaxTicks - epoch.ticks) / DateTime::TicksPerSecond;
    // Checked before the multiplication below, which could overflow for large input.
    if (seconds < minSeconds || seconds > maxSeconds) {
        throw std::out_of_range("seconds");
    }
    return {epoch.ticks + seconds * DateTime::TicksPerSecond, DateTimeKind::Utc};
}

std::string TimeUtility::ToJSON(const DateTime& dateTime) {
    const DateTime utc = dateTime.ToUniversalTime();
    const Civil c = CivilOf(utc.ticks);
    char text[40];
    // The fraction is padded to seven digits, so 5 ticks print as 0000005. The text is 28
    // characters long.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", c.year, c.month, c.day, utc.Hour(),
                  utc.Minute(), utc.Second(), static_cast<long long>(utc.FractionTicks()));
    return text;
}

std::string TimeUtility::ToSortableNumber(const DateTime& dateTime) {
    const DateTime utc = dateTime.ToUniversalTime();
    const Civil c = CivilOf(utc.ticks);
    char text[40];
    // Each field has a fixed width and the largest unit comes first, so comparing two such texts
    // as strings orders them by time.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%07lld", c.year, c.month, c.day, utc.Hour(), utc.Minute(),
                  utc.Second(), static_cast<long long>(utc.FractionTicks()));
    return text;
}

bool TimeUtility::TryParseSortableNumber(std::string_view text, DateTime& result) {
    std::int64_t year, month, day, hour, minute, second, fraction;
    // The length is tested first because ReadDigits trusts its positions, and the digits before
    // the ranges because the numbers are unset until read.
    if (text.size() != 21 || !ReadDigits(text, 0, 4, year) || !ReadDigits(text, 4, 2, month) ||
        !ReadDigits(text, 6, 2, day) || !ReadDigits(text, 8, 2, hour) || !ReadDigits(text, 10, 2, minute) ||
        !ReadDigits(text, 12, 2, second) || !ReadDigits(text, 14, 7, fraction) || !IsValidDate(year, month, day) ||
        !IsValidTime(hour, minute, second)) {
        return false;
    }
    result = DateTime::Create(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                              static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), fraction,
                              DateTimeKind::Utc);
    return true;
}

std::string TimeUtility::ToRFC1123(const DateTime& dateTime) {
    const DateTime utc = dateTime.ToUniversalTime();
    const Civil c = CivilOf(utc.ticks);
    char text[40];
    // Names come from the fixed English tables, so the locale has no effect. Fractions of a second
    // are dropped.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  DAY_NAMES[static_cast<std::size_t>(utc.DayOfWeek())], c.day,
                  MONTH_NAMES[static_cast<std::size_t>(c.month - 1)], c.year, utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

// The length test comes first, as the fixed positions below, up to the substr at 25, need all 29
// characters.
bool TimeUtility::TryParseRFC1123(std::string_view text, DateTime& result) {
    // "ddd, dd MMM yyyy HH:mm:ss GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return false;
    }
    std::int64_t day, year, hour, minute, second;
    const int weekday = FindName(text.substr(0, 3), DAY_NAMES.data(), 7);
    // An unknown name gives -1 + 1 = 0, which the month test below rejects.
    const int month = FindName(text.substr(8, 3), MONTH_NAMES.data(), 12) + 1;
    if (weekday < 0 || month < 1 || !ReadDigits(text, 5, 2, day) || !ReadDigits(text, 12, 4, year) ||
        !ReadDigits(text, 17, 2, hour) || !ReadDigits(text, 20, 2, minute) || !ReadDigits(text, 23, 2, second) ||
        !IsValidDate(year, month, day) || !IsValidTime(hour, minute, second)) {
        return false;
    }
    const DateTime parsed = DateTime::Create(static_cast<int>(year), month, static_cast<int>(day), static_cast<int>(hour),
                                             static_cast<int>(minute), static_cast<int>(second), 0, DateTimeKind::Utc);
    if (parsed.DayOfWeek() != weekday) {
        return false;  // the day name must agree with the date
    }
    result = parsed;
    return true;
}

std::int64_t TimeUtility::RFC1123StringToUnixTime(const char* text) {
    // A string_view must not be built from null. The explicit conversion also picks the other
    // overload instead of calling this one again.
    return text == nullptr ? 0 : RFC1123StringToUnixTime(std::string_view(text));
}

std::int64_t TimeUtility::RFC1123StringToUnixTime(std::string_view text) {
    DateTime parsed;
    // Failure and the epoch itself both give 0; a caller that must tell them apart needs
    // TryParseRFC1123.
    return TryParseRFC1123(text, parsed) ? ToUnixTime(parsed) : 0;
}

std::int64_t TimeUtility::GetCurrentTimeZoneUTCOffset(const DateTime& dateTime) {
    // LocalOffsetAtUtc expects a UTC instant, so a local value is converted first.
    return LocalOffsetAtUtc(dateTime.ToUniversalTime().ticks);
}

DateTime TimeUtility::Trim(const DateTime& dateTime, std::int64_t unitTicks) {
    if (unitTicks == 0) {
        throw std::invalid_argument("unit");
    }
    // With a unit of 10,000,000 ticks, 12,345,678 becomes 10,000,000. The kind is kept.
    return {dateTime.ticks - dateTime.ticks % unitTicks, dateTime.kind};
}

DateTimeOffset TimeUtility::Trim(const DateTimeOffset& dateTime, std::int64_t unitTicks) {
    if (unitTicks == 0) {
        throw std::invalid_argument("unit");
    }
    // Only the ticks are cut; the offset is carried over as it is.
    return {dateTime.ticks - dateTime.ticks % unitTicks, dateTime.offsetTicks};
}

DateTime TimeUtility::TrimToWholeSeconds(const DateTime& dateTime) {
    return Trim(dateTime, DateTime::TicksPerSecond);
}

DateTimeOffset TimeUtility::TrimToWholeSeconds(const DateTimeOffset& dateTime) {
    return Trim(dateTime, DateTime::TicksPerSecond);
}

DateTime TimeUtility::TrimToWholeMilliSeconds(const DateTime& dateTime) {
    return Trim(dateTime, DateTime::TicksPerMillisecond);
}

DateTimeOffset TimeUtility::TrimToWholeMilliSeconds(const DateTimeOffset& dateTime) {
    return Trim(dateTime, DateTime::TicksPerMillisecond);
}

}  // namespace Zanvo::Common
