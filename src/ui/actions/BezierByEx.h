#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// A cubic curve: the end point and the two control points.
struct _ccBezierConfigEx {
    eng::Vec2 endPosition;
    eng::Vec2 controlPoint_1;
    eng::Vec2 controlPoint_2;
};

// Point of the cubic Bezier (a, b, c, d) at t.
float bezierAtEx(float a, float b, float c, float d, float t);

// A cubic Bezier move relative to the start position that turns the node to
// face its direction of travel. Moves stack: when something else moves the
// node meanwhile, both displacements add up.
class BezierByEx : public eng::ActionInterval {
public:
    static BezierByEx* create(float duration, const _ccBezierConfigEx& config);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    BezierByEx* clone() const override;
    BezierByEx* reverse() const override;

    const _ccBezierConfigEx& getConfig() const { return config_; }

protected:
    BezierByEx(float duration, const _ccBezierConfigEx& config) : ActionInterval(duration), config_(config) {}

    _ccBezierConfigEx config_;
    eng::Vec2 startPosition_;
    eng::Vec2 previousPosition_;
};

// The same move through absolute points.
class BezierToEx : public BezierByEx {
public:
    static BezierToEx* create(float duration, const _ccBezierConfigEx& config);

    void startWithTarget(eng::Node* target) override;
    BezierToEx* clone() const override;
    // A move to fixed points has no undo without knowing where it started.
    BezierToEx* reverse() const override { return nullptr; }

private:
    BezierToEx(float duration, const _ccBezierConfigEx& config)
        : BezierByEx(duration, config), absolute_(config) {}

    _ccBezierConfigEx absolute_;
};
