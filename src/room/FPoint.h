#pragma once

// Points of the fishing room. In a path, x grows to the right and y downwards
// from the top edge of the play field, in design points; a point (x, y) shows
// at screen position (x, H - y).
struct FPoint {
    float x = 0;
    float y = 0;

    bool operator==(const FPoint&) const = default;
};

// A path point: position and heading (radians) of a fish standing on it.
struct FPointAngle {
    float x = 0;
    float y = 0;
    float angle = 0;

    bool operator==(const FPointAngle&) const = default;
};

static_assert(sizeof(FPoint) == 8);
static_assert(sizeof(FPointAngle) == 12);
