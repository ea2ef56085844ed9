#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameBytes.h"
#include "app/ProjectDefine.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "room/CGameManager.h"
#include "support/EngineTest.h"

class CSpriteUser;

namespace roomtest {

// One game request as it went to the hub.
struct SentRequest {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> bytes;
};

// A room on a running scene over the built asset pack, on a 1024 x 640 field:
// this user (id kSelf) sits on seat kOwnSeat of table kTable, in a normal room.
// Game requests and routing requests are recorded, the audio player too.
class RoomTest : public fishtest::EngineTest {
protected:
    static constexpr uint32_t kSelf = 10;
    static constexpr uint16_t kOwnSeat = 2;
    static constexpr uint16_t kTable = 3;
    static constexpr uint16_t kGameKind = 601;
    static constexpr uint16_t kMatchKind = 602;

    void SetUp() override;
    void TearDown() override;

    // A fresh session inside one case (for tables of cases): no room, a new hub,
    // session store and frame manager; the engine and its caches stay.
    void resetCase();
    // Makes the room (after the case set what it reads at creation).
    void makeRoom();
    // Lets the room go and drains the pool, so it is destroyed now.
    void releaseRoom();

    bool feed(uint16_t sub, const std::vector<uint8_t>& bytes);
    bool feed(uint16_t sub, const GameBytes& bytes) { return feed(sub, bytes.bytes); }
    // The default configuration (3 cannons of 10, 100, 1000; 3 bullet kinds).
    void configure(const ConfigBytes& config = {});
    // A user item on a seat of this table, registered with the frame manager.
    CSpriteUser* addUser(uint32_t userId, uint16_t seat, int64_t score = 1000);
    // The room's path library (a room reads it at creation): path 1 of `points`
    // points walking right from (100, 300) by 2 per point, path 2 of 4 points;
    // rewritten, and read again by the room when there is one.
    void loadPaths(int points = 600);

    // Director frames of 1/60 s for `seconds`.
    void step(float seconds);
    void frames(int count);

    std::vector<SentRequest> sentOf(uint16_t sub) const;
    // Texts posted to the scene router ("ccNd_LayerNotify").
    const std::vector<std::string>& routed() const { return routed_; }
    const eng::RecordingAudioBackend& audio() const { return *audio_; }

    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<CGameManager> room;

private:
    void prepareEngine();
    void prepareSession();
    void writePaths(int points);

    std::vector<SentRequest> sent_;
    std::vector<std::string> routed_;
    eng::RecordingAudioBackend* audio_ = nullptr;
};

}  // namespace roomtest
