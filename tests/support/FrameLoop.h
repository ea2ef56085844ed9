#pragma once

#include <functional>

namespace fishtest {

// Steps the director until `cond` holds or `frameBudget` frames have run;
// returns whether it held (checked before the first and after every frame).
bool stepUntil(std::function<bool()> cond, int frameBudget, float dt = 1.0f / 60);

// Steps the director n frames.
void stepFrames(int n, float dt = 1.0f / 60);

}  // namespace fishtest
