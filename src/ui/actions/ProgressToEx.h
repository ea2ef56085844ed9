#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

class ProgressTimerEx;

// Moves a shading progress timer from its percentage at the start to a target
// percentage, shading its colour along. Drives the given timer (kept alive while
// the action exists), or the node it runs on when none is given.
class ProgressToEx : public eng::ActionInterval {
public:
    static ProgressToEx* create(float duration, float percentage, ProgressTimerEx* timer);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    ProgressToEx* clone() const override;

private:
    ProgressToEx(float duration, float percentage, ProgressTimerEx* timer);

    float to_;
    float from_ = 0;
    eng::RefPtr<ProgressTimerEx> timer_;
    ProgressTimerEx* driven_ = nullptr;
};
