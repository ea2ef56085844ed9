#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "room/FPoint.h"

// The coin layer: the coins that fly from a caught fish to the winner's cannon.
// The flight is not built yet. Main thread only.
class CCoinManager : public eng::Layer {
public:
    static CCoinManager* coinManager();

    // From the fish's path point to the seat's cannon.
    void BuildCoin(const FPointAngle& point, const eng::Vec2& target, uint16_t seat, int64_t score);
    void ClearAllCoins() { removeAllChildren(); }

protected:
    CCoinManager() = default;
};

// Counts the fish multiples the room catches and goes off when a window of
// `interval` seconds reaches the threshold, or half of it in one go.
class CBlastMachineManager : public eng::Node {
public:
    using Callback = std::function<void()>;

    static CBlastMachineManager* create(float interval, float threshold);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void addMultiple(float multiples);
    // The timed check: at the threshold the callback; the count starts again.
    void check(float dt);
    float getCount() const { return count_; }

protected:
    CBlastMachineManager() = default;

private:
    void fire();

    float interval_ = 0;
    float threshold_ = 0;
    float count_ = 0;
    Callback callback_;
};
