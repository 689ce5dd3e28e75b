/*
 * Turns the current UTC date, or the date a replaceable source gives, into the day and year
 * numbers of the calendar rules.
 */
#include "game/progress/CalendarClock.h"

#include <utility>

namespace game {

namespace {

// A function-local static is built on first use, so it can be called during static initialization
// too.
CalendarClock::Source& source() {
    static CalendarClock::Source s;
    return s;
}

}  // namespace

std::chrono::sys_days CalendarClock::today() {
    if (source()) return source()();
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

int CalendarClock::dayOfYear(std::chrono::sys_days date) {
    using namespace std::chrono;
    const year_month_day ymd{date};
    const sys_days firstOfYear{ymd.year() / January / 1};
    // The difference counts from 0 on 1 January, hence the added 1: 1 February is 31 days later
    // and gives 32.
    return static_cast<int>((date - firstOfYear).count()) + 1;
}

int CalendarClock::dayOfYear() { return dayOfYear(today()); }

int CalendarClock::year() {
    return static_cast<int>(std::chrono::year_month_day{today()}.year());
}

int CalendarClock::daysInYear(int y) {
    return std::chrono::year{y}.is_leap() ? 366 : 365;
}

void CalendarClock::setSource(Source s) { source() = std::move(s); }

}  // namespace game
