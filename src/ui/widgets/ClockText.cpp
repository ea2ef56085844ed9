#include "ui/widgets/ClockText.h"

#include <cstdio>

#include "ui/layout/JsonOptions.h"

namespace {

// Two digits per field; a field past 99 keeps its own tens digit rather than overflowing.
int tens(int value) {
    return value / 10;
}
int units(int value) {
    return value % 10;
}

std::string hoursMinutesSeconds(int h, int m, int s) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d%d:%d%d:%d%d", tens(h), units(h), tens(m), units(m), tens(s),
                  units(s));
    return buffer;
}

std::string twoFields(int a, int b) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d%d:%d%d", tens(a), units(a), tens(b), units(b));
    return buffer;
}

std::string dateText(const ClockDate& date) {
    char buffer[64];
    if (date.year == 0)
        std::snprintf(buffer, sizeof buffer, "%d%d-%d%d", tens(date.month), units(date.month), tens(date.day),
                      units(date.day));
    else
        std::snprintf(buffer, sizeof buffer, "%d-%d%d-%d%d", date.year, tens(date.month), units(date.month),
                      tens(date.day), units(date.day));
    return buffer;
}

std::string withHundredths(const ClockTime& t, int wholeSeconds) {
    int hundredths = layout::truncToInt((t.seconds - static_cast<float>(wholeSeconds)) * 100.0f);
    if (hundredths < 0) hundredths = 0;
    return hoursMinutesSeconds(t.minutes, wholeSeconds, hundredths);
}

}  // namespace

void advanceClock(ClockTime& t, int direction, float dt) {
    if (direction == TimeModel_Up) {
        t.seconds += dt;
        if (t.seconds < 60) return;
        t.seconds = 0;
        if (++t.minutes < 60) return;
        t.minutes = 0;
        t.hours = t.hours > 22 ? 0 : t.hours + 1;
    } else if (direction == TimeModel_Down) {
        t.seconds -= dt;
        if (t.seconds > 0) return;
        if (t.minutes > 0) {
            t.minutes -= 1;
            t.seconds = 60;
        } else if (t.hours > 0) {
            t.hours -= 1;
            t.minutes = 59;
            t.seconds = 60;
        } else {
            t = ClockTime();
        }
    }
}

bool clockAtZero(const ClockTime& t) {
    return t.hours == 0 && t.minutes == 0 && t.seconds == 0;
}

std::string formatClockText(int showType, const ClockTime& t, const ClockDate& date) {
    int wholeSeconds = layout::truncToInt(t.seconds);
    switch (showType) {
        case 1:
            return hoursMinutesSeconds(t.hours, t.minutes, wholeSeconds);
        case 2:
            return twoFields(t.hours, t.minutes);
        case 3:
            return twoFields(t.minutes, wholeSeconds);
        case 5:
            return withHundredths(t, wholeSeconds);
        case 6:
            return dateText(date);
        case 7:
            return t.hours > 0 ? hoursMinutesSeconds(t.hours, t.minutes, wholeSeconds)
                               : withHundredths(t, wholeSeconds);
        default: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%d%d", tens(wholeSeconds), units(wholeSeconds));
            return buffer;
        }
    }
}
