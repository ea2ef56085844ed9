/*
 * Turns an epoch time into the last second of a local calendar day and writes date-times as eight
 * 16-bit fields.
 */
#include "server/login/DateTime.h"

#include <ctime>

namespace fishserver {

void writeDateTime(ByteWriter& w, const DateTime& d) {
    w.u16(d.year).u16(d.month).u16(d.dayOfWeek).u16(d.day);
    w.u16(d.hour).u16(d.minute).u16(d.second).u16(d.millis);
}

DateTime localDayEnd(int64_t now, int32_t days) {
    auto t = static_cast<time_t>(now);
    tm parts{};
    localtime_r(&t, &parts);
    // The day may run past the end of the month: 30 January plus 5 gives day 35, which mktime
    // turns into 4 February.
    parts.tm_mday += days;
    parts.tm_hour = 23;
    parts.tm_min = 59;
    parts.tm_sec = 59;
    // With -1 mktime works out itself whether daylight saving applies on the target day, which may
    // differ from today.
    parts.tm_isdst = -1;
    t = mktime(&parts);  // normalises the day into month and year
    localtime_r(&t, &parts);
    DateTime d;
    d.year = static_cast<uint16_t>(parts.tm_year + 1900);
    d.month = static_cast<uint16_t>(parts.tm_mon + 1);
    d.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    d.day = static_cast<uint16_t>(parts.tm_mday);
    d.hour = static_cast<uint16_t>(parts.tm_hour);
    d.minute = static_cast<uint16_t>(parts.tm_min);
    d.second = static_cast<uint16_t>(parts.tm_sec);
    return d;
}

}  // namespace fishserver
