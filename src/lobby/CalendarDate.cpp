/*
 * Turns epoch seconds, the engine's clock or a wire date into a comparable local day; a time that
 * localtime_r cannot convert gives the all-zero date, which sorts before any day of a positive
 * year.
 */
#include "lobby/CalendarDate.h"

#include <ctime>

#include "engine/base/Clock.h"
#include "protocol/SharedRecords.h"

CalendarDate calendarDateAt(int64_t epochSeconds) {
    const auto seconds = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate todayDate() {
    return calendarDateAt(eng::Clock::nowSeconds());
}

CalendarDate calendarDateOf(const tagDateTime& time) {
    return {time.wYear, time.wMonth, time.wDay};
}

std::string compactDateText(const CalendarDate& date) {
    return std::to_string(date.year) + std::to_string(date.month) + std::to_string(date.day);
}
