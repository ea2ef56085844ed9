#pragma once

#include <cstdint>
#include <random>

namespace fishserver {

// Decides catches with a seeded generator so that, over many bullets, players
// get back `returnRatio` of what they spend: a bullet that hits a fish paying
// `multiple` times its cost catches it with probability returnRatio / multiple.
class CatchDecider {
public:
    CatchDecider(uint64_t seed, double returnRatio) : random_(seed), returnRatio_(returnRatio) {}

    bool decide(int64_t fishMultiple);
    // A uniform integer in [0, bound), for the schedule and the bots.
    uint32_t below(uint32_t bound);
    double unit();

private:
    std::mt19937_64 random_;
    double returnRatio_;
};

}  // namespace fishserver
