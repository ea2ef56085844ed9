/*
 * Decides where points lie relative to the play field and the shapes on it, and gives cannon
 * places and firing angles. A client's field width is known only as a range, from kPathFieldWidth
 * to widestField, so onAnyField() and inLocalBomb() accept the widest reach while onEveryField()
 * keeps to the narrowest field.
 */
#include "server/room/FieldGeometry.h"

#include <cmath>

namespace fishserver {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TurnedBox::TurnedBox(float width, float height, float centreX, float centreY, float angle) {
    const float hw = width / 2, hh = height / 2;
    const float s = std::sin(angle), c = std::cos(angle);
    const float cornerX[4] = {-hw, hw, hw, -hw};
    const float cornerY[4] = {-hh, -hh, hh, hh};
    for (int k = 0; k < 4; ++k) {
        x_[k] = cornerX[k] * c - cornerY[k] * s + centreX;
        y_[k] = cornerX[k] * s + cornerY[k] * c + centreY;
    }
}

// Each cross product tells on which side of an edge the point lies, and the point is inside when
// no two edges disagree. Zero sets neither flag, which is what makes the edges count as inside.
bool TurnedBox::contains(float px, float py) const {
    bool negative = false, positive = false;
    for (int k = 0; k < 4; ++k) {
        const int prev = (k + 3) % 4;
        const float cross = (px - x_[prev]) * (y_[k] - y_[prev]) - (py - y_[prev]) * (x_[k] - x_[prev]);
        negative = negative || cross < 0;
        positive = positive || cross > 0;
    }
    return !negative || !positive;
}

bool onAnyField(const PathPoint& p, const FieldRules& rules) {
    const auto m = static_cast<float>(rules.margin);
    return p.x > -m && p.x < static_cast<float>(rules.widestField) + m && p.y > -m && p.y < kFieldHeight + m;
}

bool inLocalBomb(const PathPoint& p, const FieldRules& rules) {
    // The box's middle is the middle of the client's field, whose width the server does not know.
    const auto m = static_cast<float>(rules.margin);
    // The left limit comes from the narrowest field and the right one from the widest: by default
    // 512 - 400 - 40 = 72 and 700 + 400 + 40 = 1140.
    const float left = kPathFieldWidth / 2 - kLocalBombWidth / 2 - m;
    const float right = static_cast<float>(rules.widestField) / 2 + kLocalBombWidth / 2 + m;
    const float top = kFieldHeight / 2 - kLocalBombHeight / 2 - m;
    const float bottom = kFieldHeight / 2 + kLocalBombHeight / 2 + m;
    return onAnyField(p, rules) && p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool onEveryField(const PathPoint& p, float inset) {
    return p.x > inset && p.x < kPathFieldWidth - inset && p.y > inset && p.y < kFieldHeight - inset;
}

float calcAngle(float x1, float y1, float x2, float y2) {
    const double d = std::hypot(double{x1} - x2, double{y1} - y2);
    // Coincident points have no heading; returning early avoids a division by zero.
    if (d == 0) return 0;
    double a = std::acos((double{x1} - x2) / d);
    // acos() covers only half a turn, so the sign of y picks the other half. For point 1 straight
    // above point 2 (y up), pi/2 becomes 3pi/2 and the result is 2pi, straight up.
    if (y1 > y2) a = 2 * kPi - a;
    return static_cast<float>(a + kPi / 2);
}

PathPoint cannonPosition(uint16_t chair) {
    // The room layout's cannon mounts: two seats along the top edge, two along the bottom.
    const float x = chair % 2 == 0 ? 200.0f : 824.0f;
    const float y = chair < 2 ? 40.0f : kFieldHeight - 40.0f;
    return {x, y, 0};
}

}  // namespace fishserver
