#include "engine/base/ResetRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

std::vector<ResetRegistry::Reset>& resets() {
    static std::vector<ResetRegistry::Reset> list;
    return list;
}

}  // namespace

void ResetRegistry::add(Reset reset) {
    auto& list = resets();
    if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

void ResetRegistry::addNewest(Reset reset) {
    auto& list = resets();
    std::erase(list, reset);
    list.push_back(reset);
}

void ResetRegistry::resetAll() {
    // Objects released by the pool may still reach singletons, so drain it first.
    AutoreleasePool::reset();
    // A reset may create and register another object; keep going until none is left.
    auto& list = resets();
    while (!list.empty()) {
        Reset reset = list.back();
        list.pop_back();
        reset();
        AutoreleasePool::reset();
    }
    Clock::reset();
    Log::reset();
}

}  // namespace eng
