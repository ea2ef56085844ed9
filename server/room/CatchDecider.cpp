/*
 * Draws catches, bounded integers and fractions from one seeded generator, so every draw shifts
 * the results of those after it.
 */
#include "server/room/CatchDecider.h"

namespace fishserver {

double CatchDecider::unit() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

bool CatchDecider::decide(int64_t fishMultiple) {
    if (fishMultiple <= 0) return false;
    // With a ratio of 0.9, a fish of multiple 30 is caught with probability 0.03.
    return unit() < returnRatio_ / static_cast<double>(fishMultiple);
}

uint32_t CatchDecider::below(uint32_t bound) {
    if (bound == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random_);
}

}  // namespace fishserver
