// Drives the room controller with arbitrary game messages.
// Input: a sequence of messages, each a sub command and a length (2 bytes each,
// little-endian), then that many record bytes (cut at the input's end). Sub
// commands from 0xFF00 go to the room's other record handlers (the table's
// state, user events, props, matches, system messages, request failures). The
// room ticks once after every message.
//
// The room is made once per process, since a new one costs far more than an
// input. After every input the hub, the session store, the frame manager and
// the audio player are made anew and the room begins its visit again, so each
// input starts where a new room would and a finding reproduces on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "room/CGameManager.h"

namespace {

constexpr uint16_t kOtherHandlers = 0xFF00;
constexpr uint16_t kOwnSeat = 2;

CGameManager* gRoom = nullptr;  // kept for the whole process
std::string gScratch;

// The settings the room writes go to a folder of this process, not the user's.
void useScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-game-dispatch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    gScratch = pattern;
    eng::FileUtils::getInstance().setWritablePath(gScratch);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gScratch, ignored);
    });
}

void seatSelf() {
    CFrameData* hub = GetFrameData();
    hub->setUserID(10);
    hub->setChairID(kOwnSeat);
    hub->setTableID(3);
    CGameData::getInstance()->setChairId(kOwnSeat);
}

// What an input may have changed, back to what a new room finds.
void freshVisit() {
    CFrameManager::destroyInstance();
    CFrameData::destroyInstance();
    CGameData::destroyInstance();
    auto audio = std::make_unique<eng::RecordingAudioBackend>();
    eng::RecordingAudioBackend& calls = *audio;
    eng::AudioEngine::getInstance().setBackend(std::move(audio));
    seatSelf();
    gRoom->restartVisit();
    // The restart's own calls (the last visit's waves stopped) would tell of the last input.
    calls.clearCalls();
    eng::AutoreleasePool::getInstance().clear();
}

// One of the handlers other than the game messages; the record lies in its own
// allocation, sized exactly, so a read past it is caught.
void otherHandler(CGameManager& room, uint16_t which, const std::vector<uint8_t>& record) {
    const uint8_t* data = record.empty() ? nullptr : record.data();
    const auto size = static_cast<uint16_t>(record.size());
    switch (which % 13) {
        case 0:
            room.OnGameMessageWithScene(data, size, size ? record[0] : 0);
            break;
        case 1:
            room.OnGameMessageWithStatus(data, size);
            break;
        case 2:
            room.OnUserReqFail(data, size);
            break;
        case 3:
            room.OnReceiveSystemMessage(data, size);
            break;
        case 4:
            room.OnUserPropertyUpdate(data, size);
            break;
        case 5:
            room.OnUsePropertySuccess(data, size);
            break;
        case 6:
            room.OnUsePropertyFailure(data, size);
            break;
        case 7:
            room.OnClaimPrizeSuccess(data, size);
            break;
        case 8:
            room.OnUserGameInfoNotify(data, size);
            break;
        case 9:
            room.OnUserRoundSuc(data, size);
            break;
        case 10:
            room.OnUserRoundFail(data, size);
            break;
        case 11:
            room.OnUserMatchResult(data, size);
            break;
        default:
            // A table change asked, so a request failure is read too.
            room.changeTable();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    useScratchFolder();
    eng::Director::getInstance()->setFrameSize({1024, 640});
    CAutoScreen::SetSceneResolute(1024, 640);
    seatSelf();
    gRoom = CGameManager::gameManager();
    if (!gRoom) std::abort();
    gRoom->retain();
    // The first input starts from a restarted visit too, as every later one does.
    freshVisit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameManager& room = *gRoom;
    size_t pos = 0;
    while (pos + 4 <= size) {
        uint16_t sub = 0, length = 0;
        std::memcpy(&sub, data + pos, 2);
        std::memcpy(&length, data + pos + 2, 2);
        pos += 4;
        const size_t taken = std::min<size_t>(length, size - pos);
        const std::vector<uint8_t> record(data + pos, data + pos + taken);
        pos += taken;
        if (sub >= kOtherHandlers) {
            otherHandler(room, static_cast<uint16_t>(sub - kOtherHandlers), record);
        } else {
            room.dispatchGameMessage(sub, record.empty() ? nullptr : record.data(),
                                     static_cast<uint16_t>(record.size()));
        }
        room.onFrame(1.0f / 60);
        room.userFireBufProcess(0.15f);
    }
    freshVisit();
    return 0;
}
