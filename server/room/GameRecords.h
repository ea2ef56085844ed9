#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/login/DateTime.h"
#include "server/room/FishKinds.h"
#include "server/room/FishSchedule.h"
#include "server/room/SeatPlayer.h"

namespace fishserver {

struct CannonEntry {
    int32_t multiple;
    int32_t look;
    int32_t bulletKind;
    int32_t vipLevel;
};

// The per-bullet-kind speeds (points per frame) and net sizes the configuration sends by default.
constexpr std::array<int32_t, 7> kBulletSpeeds = {12, 13, 14, 15, 16, 17, 18};
constexpr std::array<int32_t, 7> kNetSizes = {70, 80, 90, 100, 110, 120, 140};

// What CMD_S_GameConfig tells a client of its room besides the cannon list.
struct GameConfigValues {
    FishTables fish = defaultFishTables();
    std::vector<int32_t> bulletSpeeds{kBulletSpeeds.begin(), kBulletSpeeds.end()};  // 1..7 kinds
    std::vector<int32_t> netSizes{kNetSizes.begin(), kNetSizes.end()};              // as many
    int32_t areaBombWidth = 800;
    int32_t areaBombHeight = 600;

    int32_t bulletKinds() const { return static_cast<int32_t>(bulletSpeeds.size()); }
};

// The smallest and the largest multiple of a cannon list (0 for an empty one).
int32_t minMultiple(const std::vector<CannonEntry>& cannons);
int32_t maxMultiple(const std::vector<CannonEntry>& cannons);

// Builders of the fishing game's server records (main 200) and the game scene.
std::vector<uint8_t> gameSceneRecord(const std::array<std::optional<SeatPlayer>, 4>& seats);
// CMD_S_GameConfig; `overCapacity` writes bullet-kind and cannon counts beyond what follows.
// The cannon list goes in its order: the first is the default cannon, the last the VIP cannon.
std::vector<uint8_t> gameConfigRecord(const std::vector<CannonEntry>& cannons, const GameConfigValues& values,
                                      bool overCapacity);
std::vector<uint8_t> fishTraceRecords(const std::vector<FishSpawn>& fish);
std::vector<uint8_t> userFireRecord(uint16_t seat, int32_t bulletId, int32_t multiple, int32_t lockFish,
                                    uint16_t proxySeat, float angle, int64_t scoreChange, int32_t bulletKind);
std::vector<uint8_t> catchFishRecord(uint16_t seat, int64_t score, int32_t fishId, uint32_t prize);
std::vector<uint8_t> fishListRecord(uint16_t seat, int64_t score, int32_t multiple,
                                    const std::vector<int32_t>& ids);
std::vector<uint8_t> sweepResultRecord(int32_t fishId, uint16_t seat, int64_t score,
                                       const std::vector<int32_t>& ids);
std::vector<uint8_t> seatFishRecord(int32_t fishId, uint16_t seat);
std::vector<uint8_t> growingFishRecord(int32_t fishId, uint16_t seat, int32_t multiple);
std::vector<uint8_t> activateSuccessRecord(uint16_t seat, int64_t cost);
std::vector<uint8_t> activateFailureRecord(int32_t kind, int32_t value);
std::vector<uint8_t> turntableRecord(uint16_t seat, int64_t cost, uint16_t prizeType, uint32_t prizeValue);
std::vector<uint8_t> scoreNoticeRecord(uint16_t seat, int64_t score, int32_t prize);
std::vector<uint8_t> userGameInfoRecord(uint16_t seat, uint32_t userId, int32_t prize, int64_t score);
// CMD_S_SwitchScene: the number of the scene that begins (0..2, as the clients cycle them).
std::vector<uint8_t> switchSceneRecord(int32_t scene);
std::vector<uint8_t> addFishScoreRecord(uint16_t seat, int64_t change);
std::vector<uint8_t> vipNoticeRecord(uint16_t seat, uint8_t level, const DateTime& expiry);
// CMD_S_LostWinInfo: what the seat spent on shots and skills and won from fish since it sat down.
std::vector<uint8_t> lostWinRecord(uint16_t seat, int64_t spent, int64_t won);
std::vector<uint8_t> roundStateRecord(int32_t round);

}  // namespace fishserver
