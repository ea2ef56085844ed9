#pragma once

#include <string>

// Clock labels: what a label that counts time shows, and how its time advances.

enum TimeModel : int {
    TimeModel_Static = 10,
    TimeModel_Up = 11,
    TimeModel_Down = 12,
};

struct ClockTime {
    int hours = 0;
    int minutes = 0;
    float seconds = 0;
};

struct ClockDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Advances the time by dt in the given direction (a static clock does not move).
// Counting up, hours above 22 wrap to 0; counting down stops at 0:00:00.
void advanceClock(ClockTime& time, int direction, float dt);
// True when a count-down has reached exactly 0:00:00.
bool clockAtZero(const ClockTime& time);

// The text of show type 1 (h:m:s), 2 (h:m), 3 (m:s), 5 (m:s:tenths hundredths),
// 6 (the date), 7 (as 1 with hours, else as 5); any other shows the seconds only.
std::string formatClockText(int showType, const ClockTime& time, const ClockDate& date);
