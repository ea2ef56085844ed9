#pragma once

#include <climits>
#include <cstdint>

#include "RoomFixture.h"
#include "room/CFish.h"
#include "room/CFishManager.h"

namespace roomtest {

// A swimming fish of its kind's class in the manager's style, standing on path
// point `at` (the first of `points` equal points), turned with it; in the play
// field as the path builder would put it there.
inline CFish* placeFish(CFishManager& fishes, int32_t id, int32_t kind, FPointAngle at, float width = 100,
                        float height = 40, int points = 600, bool fromRight = false, int32_t multiple = 10) {
    CFish* fish = fishes.activeFish(kind, id, multiple, width, height, 0, 1);
    if (!fish) return nullptr;
    CBuiltTrace trace;
    trace.request.fishId = id;
    trace.start = {at.x, at.y};
    trace.points.assign(static_cast<size_t>(points), at);
    fish->setTrace(trace, fromRight);
    fishes.addFish(fish);
    fish->OnFrame(0, false, INT32_MAX);
    return fish;
}

// A configured room with this user on the own seat, for the tests of fish and their manager.
class FishRoomTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
        room->OnUserEnter(addUser(kSelf, kOwnSeat, 100));
    }
    CFishManager& fishes() { return *room->getFishManager(); }
};

}  // namespace roomtest
