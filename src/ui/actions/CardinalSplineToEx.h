#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// Point at local time t (0..1) of the cardinal spline segment from p1 to p2;
// p0 and p3 shape its tangents, which the tension scales by (1 - tension) / 2.
eng::Vec2 cardinalSplineAt(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float tension, float t);

// A move along a cardinal spline through absolute points that turns the node to
// face its direction of travel. Moves stack like the Bezier moves. An empty
// point list moves nothing.
class CardinalSplineToEx : public eng::ActionInterval {
public:
    static CardinalSplineToEx* create(float duration, const std::vector<eng::Vec2>& points, float tension);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CardinalSplineToEx* clone() const override;
    // The same spline run from its last point back to its first.
    CardinalSplineToEx* reverse() const override;

    const std::vector<eng::Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }
    // Where the spline lies at t in 0..1, before any stacking.
    eng::Vec2 pointAt(float t) const;

protected:
    CardinalSplineToEx(float duration, const std::vector<eng::Vec2>& points, float tension);

    std::vector<eng::Vec2> points_;
    float tension_;
    eng::Vec2 previousPosition_;
    eng::Vec2 accumulatedDiff_;
};

// The cardinal spline with tension 0.5.
class CatmullRomToEx : public CardinalSplineToEx {
public:
    static constexpr float kTension = 0.5f;

    static CatmullRomToEx* create(float duration, const std::vector<eng::Vec2>& points);

    CatmullRomToEx* clone() const override;
    CatmullRomToEx* reverse() const override;

private:
    CatmullRomToEx(float duration, const std::vector<eng::Vec2>& points)
        : CardinalSplineToEx(duration, points, kTension) {}
};
