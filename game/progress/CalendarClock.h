#pragma once

#include <chrono>
#include <functional>

namespace game {

// Today's UTC date for the calendar rules (daily reward, day counters). Tests set the date so
// that a change of day or of year is reproducible.
class CalendarClock {
public:
    using Source = std::function<std::chrono::sys_days()>;

    static std::chrono::sys_days today();
    // Day of the year of today's UTC date, 1 to 366.
    static int dayOfYear();
    static int year();

    static int dayOfYear(std::chrono::sys_days date);
    static int daysInYear(int year);

    // Replaces the system clock; an empty source restores it.
    static void setSource(Source source);
};

}  // namespace game
