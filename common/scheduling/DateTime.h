#pragma once

#include <compare>
#include <cstdint>

namespace Zanvo::Common {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time as a count of 100-nanosecond ticks since 0001-01-01 00:00:00, with
// the kind of clock it was read from. Unspecified values are taken as local time when they
// are converted to UTC.
struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Throws std::out_of_range for a field outside its range.
    static DateTime Create(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           std::int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Ticks within the second (0 to 9,999,999).
    std::int64_t FractionTicks() const;
    // 0 Sunday to 6 Saturday.
    int DayOfWeek() const;

    // Ticks outside year 1 to 9999 are held at its ends.
    DateTime ToUniversalTime() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A clock time (ticks as read on that clock) with its offset from UTC.
struct DateTimeOffset {
    std::int64_t ticks = 0;
    std::int64_t offsetTicks = 0;

    std::int64_t UtcTicks() const { return ticks - offsetTicks; }

    friend bool operator==(const DateTimeOffset&, const DateTimeOffset&) = default;
};

}  // namespace Zanvo::Common
