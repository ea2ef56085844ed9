/*
 * Builds the world a room test runs in and takes it down again: an engine with a recording audio
 * backend, a running scene, a seated user and observers that note what the room posts. SetUp stops
 * short of making the room, so that a test can first change what the room reads at creation and
 * then call makeRoom. After that a test drives the room with feed, step and frames and reads the
 * effects from sentOf, routed and audio. The room has to go before the session objects and the
 * scene it works with.
 */
#include "RoomFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "TraceBytes.h"
#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteData.h"
#include "protocol/CSpriteUser.h"
#include "room/CTraceManager.h"

namespace roomtest {

void RoomTest::SetUp() {
    EngineTest::SetUp();
    prepareEngine();
    // Kept apart from the engine part because resetCase runs it again on new session objects.
    prepareSession();
}

void RoomTest::prepareEngine() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(FISH_ASSET_PACK);
    // A small path library in front of the pack's, read in no time.
    writePaths(600);
    files.addSearchPath(scratchDir() + "paths/", true);
    eng::Director::getInstance()->setFrameSize({1024, 640});
    CAutoScreen::SetSceneResolute(1024, 640);
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    // The plain pointer is taken before ownership moves to the audio engine, and it stays valid as
    // long as the engine keeps this backend.
    audio_ = backend.get();
    eng::AudioEngine::getInstance().setBackend(std::move(backend));
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    center.addObserver(
        this,
        [this](eng::Ref* object) {
            auto* notify = dynamic_cast<CNotify*>(object);
            // The notification's data is the packet itself.
            const auto* packet = notify ? static_cast<const CSpriteData*>(notify->getData()) : nullptr;
            if (!packet) return;
            // The bytes are copied, so a recorded request does not depend on the packet's
            // lifetime.
            sent_.push_back(
                {packet->getMainCmd(), packet->getSubCmd(),
                 std::vector<uint8_t>(packet->getData(), packet->getData() + packet->getDataSize())});
        },
        "ccNd_FrameSocket_SendData");
    center.addObserver(
        this,
        [this](eng::Ref* object) {
            if (auto* notify = dynamic_cast<CNotify*>(object)) routed_.push_back(notify->getText(0));
        },
        "ccNd_LayerNotify");
    scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene.get());
}

void RoomTest::prepareSession() {
    CProjectDefine* project = GetProject();
    project->gameKindID = kGameKind;
    project->matchKindID = kMatchKind;
    project->currentKindID = kGameKind;
    CFrameData* hub = GetFrameData();
    hub->setUserID(kSelf);
    hub->setChairID(kOwnSeat);
    // Seat and table are held both here and in CGameData; a test that moves the user before making
    // the room sets the seat in both.
    hub->setTableID(kTable);
    CGameData::getInstance()->setChairId(kOwnSeat);
    CGameData::getInstance()->setTableId(kTable);
}

void RoomTest::resetCase() {
    // The room goes first, while the objects it may still call on exist.
    releaseRoom();
    CFrameManager::destroyInstance();
    CFrameData::destroyInstance();
    CGameData::destroyInstance();
    CProjectDefine::destroyInstance();
    // Cleared after the release, so nothing posted while the room goes down counts for the next
    // case.
    sent_.clear();
    routed_.clear();
    prepareSession();
}

void RoomTest::writePaths(int points) {
    TraceBytes file;
    file.record(1, rampPath(points, 100, 2, 300, 0, 1.5f, 0)).record(2, rampPath(4, 0, 0, 0, 0, 0, 0));
    std::filesystem::create_directories(scratchDir() + "paths");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anyone loads it. Binary mode keeps the bytes from being changed as line ends.
    std::ofstream(scratchDir() + "paths/" + CTraceManager::kTraceFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size()));
}

void RoomTest::makeRoom() {
    room = CGameManager::gameManager();
    // A failed ASSERT returns from makeRoom, not from the test that called it.
    ASSERT_NE(room, nullptr);
    scene->addChild(room.get());
    // Drops the sounds of creating and adding the room, so a test sees just its own.
    audio_->clearCalls();
    eng::Director::getInstance()->step(0);
}

void RoomTest::TearDown() {
    releaseRoom();
    // The observers captured this, so they must not outlive the fixture.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    scene = nullptr;
    EngineTest::TearDown();
}

void RoomTest::releaseRoom() {
    if (room) {
        // The scene's reference goes first, then the fixture's, then those waiting in the pool.
        room->removeFromParent();
        room = nullptr;
    }
    eng::AutoreleasePool::getInstance().clear();
}

bool RoomTest::feed(uint16_t sub, const std::vector<uint8_t>& bytes) {
    // data() of an empty vector may be any pointer, so an empty message is passed as null
    // explicitly.
    return room->dispatchGameMessage(sub, bytes.empty() ? nullptr : bytes.data(),
                                     static_cast<uint16_t>(bytes.size()));
}

void RoomTest::configure(const ConfigBytes& config) {
    ASSERT_TRUE(feed(game::kSubGameConfig, gameConfig(config)));
    ASSERT_TRUE(room->isConfigReceived());
}

CSpriteUser* RoomTest::addUser(uint32_t userId, uint16_t seat, int64_t score) {
    GameBytes head;
    head.u32(500 + userId).u32(userId).u16(3).u32(0).u8(1).u8(0).u16(kTable).u16(seat).u8(5).i64(score);
    head.zeros(16).u32(0);
    CSpriteUser* user = CSpriteUser::spriteUserWithUserInfo(head.bytes.data(), head.bytes.size());
    // Registers the item without telling the room; a test calls OnUserEnter itself.
    GetFrameManager()->setUserItem(user);
    return user;
}

void RoomTest::loadPaths(int points) {
    writePaths(points);
    if (room) {
        ASSERT_TRUE(room->getTraceManager()->LoadTraces(CTraceManager::kTraceFile));
    }
}

void RoomTest::step(float seconds) {
    const float dt = 1.0f / 60;
    // The margin absorbs rounding in the summed t: one second gives 60 frames, where a sum just
    // under 1 would add a 61st.
    for (float t = 0; t < seconds - 1e-4f; t += dt) eng::Director::getInstance()->step(dt);
}

void RoomTest::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->step(1.0f / 60);
}

std::vector<SentRequest> RoomTest::sentOf(uint16_t sub) const {
    std::vector<SentRequest> out;
    for (const SentRequest& request : sent_)
        if (request.sub == sub) out.push_back(request);
    return out;
}

}  // namespace roomtest
