#pragma once

#include <cstdint>

#include "server/transport/ByteWriter.h"

namespace fishserver {

// A date and time of eight 16-bit fields, as records carry it; all zero: no date.
struct DateTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
};
// The last second of the local day `days` after the day of `now` (seconds since the epoch).
DateTime localDayEnd(int64_t now, int32_t days);
// The 16 bytes of the record's date-time field.
void writeDateTime(ByteWriter& w, const DateTime& d);

}  // namespace fishserver
