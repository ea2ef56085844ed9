#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves by a distance. Moves stack: when something else moves the node meanwhile,
// both displacements add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(duration_, delta_); }
    MoveBy* reverse() const override { return create(duration_, -delta_); }

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override { return create(duration_, end_); }
    MoveTo* reverse() const override { return nullptr; }

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), end_(position) {}
    Vec2 end_;
};

// Turns by an angle in degrees (clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(duration_, angle_); }
    RotateBy* reverse() const override { return create(duration_, -angle_); }

private:
    RotateBy(float duration, float angle) : ActionInterval(duration), angle_(angle) {}
    float angle_;
    float startX_ = 0;
    float startY_ = 0;
};

// Turns to an angle the short way round (by at most half a turn more or less
// than the difference of the angles reduced to one turn).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(duration_, end_); }

private:
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}
    float end_;
    float start_ = 0;
    float diff_ = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override { return create(duration_, endX_, endY_); }
    ScaleBy* reverse() const override;

private:
    using ScaleTo::ScaleTo;
};

// A cubic Bezier curve: from the start through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Point of the cubic Bezier (a, b, c, d) at t.
float bezierAt(float a, float b, float c, float d, float t);

// Moves along a curve relative to the start position; stacks like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override { return create(duration_, config_); }
    BezierBy* reverse() const override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}

    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// The same curve given in absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override { return create(duration_, absolute_); }
    BezierTo* reverse() const override { return nullptr; }

private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config), absolute_(config) {}
    BezierConfig absolute_;
};

}  // namespace eng
