/*
 * Advances the director by hand, so tests decide when frames run. One wait counts frames and suits
 * manual time; the other is bound by real time.
 */
#include "support/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/director/Director.h"

namespace fishtest {

bool stepUntil(std::function<bool()> cond, int frameBudget, float dt) {
    // A condition that already holds succeeds even with a budget of 0.
    if (cond()) return true;
    for (int i = 0; i < frameBudget; ++i) {
        eng::Director::getInstance()->step(dt);
        if (cond()) return true;
    }
    return false;
}

bool stepUntilWithin(const std::function<bool()>& cond, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one met during the last frame still counts.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        eng::Director::getInstance()->step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(dt);
}

}  // namespace fishtest
