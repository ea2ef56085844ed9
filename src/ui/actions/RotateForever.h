#pragma once

#include "engine/actions/ActionInterval.h"

// Turns the node at a steady number of turns per second until it is stopped or
// the node leaves; it never finishes.
class RotateForever : public eng::ActionInterval {
public:
    static RotateForever* create(float turnsPerSecond);

    void startWithTarget(eng::Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RotateForever* clone() const override { return create(turnsPerSecond_); }
    RotateForever* reverse() const override { return create(-turnsPerSecond_); }

    float getTurnsPerSecond() const { return turnsPerSecond_; }

private:
    explicit RotateForever(float turnsPerSecond) : ActionInterval(1), turnsPerSecond_(turnsPerSecond) {}

    float turnsPerSecond_;
    double turnTime_ = 0;  // seconds into the current turn
    float startX_ = 0;
    float startY_ = 0;
};
