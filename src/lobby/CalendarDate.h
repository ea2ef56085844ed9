#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct tagDateTime;

// A day of the local calendar.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// The local day at that time (seconds since the epoch).
CalendarDate calendarDateAt(int64_t epochSeconds);
// Today, by the engine's clock.
CalendarDate todayDate();
// The day part of a wire date and time.
CalendarDate calendarDateOf(const tagDateTime& time);
// The day written "%d%d%d" (year, month, day), as the daily marker is kept.
std::string compactDateText(const CalendarDate& date);
