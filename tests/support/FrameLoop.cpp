#include "support/FrameLoop.h"

#include "engine/director/Director.h"

namespace fishtest {

bool stepUntil(std::function<bool()> cond, int frameBudget, float dt) {
    if (cond()) return true;
    for (int i = 0; i < frameBudget; ++i) {
        eng::Director::getInstance()->step(dt);
        if (cond()) return true;
    }
    return false;
}

void stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(dt);
}

}  // namespace fishtest
