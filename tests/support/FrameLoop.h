#pragma once

#include <functional>

namespace fishtest {

// Steps the director until `cond` holds or `frameBudget` frames have run;
// returns whether it held (checked before the first and after every frame).
bool stepUntil(std::function<bool()> cond, int frameBudget, float dt = 1.0f / 60);

// For cases that wait on real sockets and threads: steps the director with a
// 1 ms real pause between frames until `cond` holds or `timeoutMs` of wall-clock
// time have passed; returns whether it held.
bool stepUntilWithin(const std::function<bool()>& cond, int timeoutMs = 5000);

// Steps the director n frames.
void stepFrames(int n, float dt = 1.0f / 60);

}  // namespace fishtest
