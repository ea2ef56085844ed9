#pragma once

#include <cstdint>

#include "server/room/TraceLibrary.h"

namespace fishserver {

// The play field in path points (x to the right, y downwards from the top edge). Every client
// is 640 high; its width follows its screen's shape, from the 1024 the paths are drawn for.
constexpr float kPathFieldWidth = 1024;
constexpr float kFieldHeight = 640;
// The client's local bomb covers this box around the middle of its field.
constexpr float kLocalBombWidth = 800;
constexpr float kLocalBombHeight = 600;

// How far a client's view of the field may be from the server's: its field may be wider, and
// its fish run a little ahead or behind (latency, frame pace).
struct FieldRules {
    int32_t widestField = 1400;  // the widest client field accepted
    int32_t margin = 40;         // points around every region
    int32_t slackMs = 1000;      // a fish counts where it was or will be within this time
};

// A turned rectangle, as the client's BoundingBox: the corners of (±w/2, ±h/2) turned by the
// angle and moved to the centre; a point on an edge is inside.
class TurnedBox {
public:
    TurnedBox(float width, float height, float centreX, float centreY, float angle);
    bool contains(float x, float y) const;

private:
    float x_[4];
    float y_[4];
};

// On some client's field, give or take the margin.
bool onAnyField(const PathPoint& p, const FieldRules& rules);
// In some client's local-bomb box (centred on its field), give or take the margin.
bool inLocalBomb(const PathPoint& p, const FieldRules& rules);
// On every client's field, `inset` points in from the 1024 x 640 edges.
bool onEveryField(const PathPoint& p, float inset);

// The heading from point 2 to point 1 in screen coordinates (y up), clockwise from straight up,
// in [pi/2, 5pi/2): the client's firing angle.
float calcAngle(float x1, float y1, float x2, float y2);
// Where a chair's cannon stands on the field, in path coordinates (chairs 0 and 1 at the top).
PathPoint cannonPosition(uint16_t chair);

}  // namespace fishserver
