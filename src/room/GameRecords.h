#pragma once

#include <cstddef>
#include <cstdint>

// The fishing game's own messages (main command 200): the sub commands, the
// records of both directions and the kinds of rule by which a received record's
// size is checked (the room's table of messages gives each its rule). Packed,
// little-endian.

namespace game {

inline constexpr uint16_t kMainGame = 200;
inline constexpr uint16_t kSeatCount = 4;
inline constexpr int32_t kFishKindCount = 41;  // kinds 0 .. 40
inline constexpr int32_t kFishKindNone = 41;
inline constexpr int32_t kBulletKindCount = 7;  // kinds 0 .. 6
inline constexpr int32_t kMaxFishIds = 300;     // ids in a bomb, sweep or sweep result
// Entries of the configuration's cannon list that are kept; the list names one
// cannon per multiple step of a room, far fewer than this.
inline constexpr int32_t kMaxCannonCfg = 64;

// Server to client.
inline constexpr uint16_t kSubSceneEnd = 1700;
inline constexpr uint16_t kSubStockOperateResult = 1701;
inline constexpr uint16_t kSubSwitchScene = 1702;
inline constexpr uint16_t kSubHitFishBdn = 1703;
inline constexpr uint16_t kSubCatchSweepFishResult = 1704;
inline constexpr uint16_t kSubCatchSweepFish = 1705;
inline constexpr uint16_t kSubLockTimeout = 1706;
inline constexpr uint16_t kSubCatchFish = 1708;
inline constexpr uint16_t kSubUserFire = 1709;
inline constexpr uint16_t kSubFishTrace = 1711;
inline constexpr uint16_t kSubGameConfig = 1712;
inline constexpr uint16_t kSubCustomScene = 1713;
inline constexpr uint16_t kSubAddFishScore = 1714;
inline constexpr uint16_t kSubVipNotify = 1715;
inline constexpr uint16_t kSubGameHeart = 1716;
inline constexpr uint16_t kSubScoreNotify = 1717;
inline constexpr uint16_t kSubFishTraceEx = 1718;
inline constexpr uint16_t kSubLostWinInfo = 1719;
inline constexpr uint16_t kSubUserGameInfo = 1726;
inline constexpr uint16_t kSubActivateFailure = 1731;
inline constexpr uint16_t kSubLocalBombSuccess = 1732;
inline constexpr uint16_t kSubLockFishSuccess = 1733;
inline constexpr uint16_t kSubGlobalBombSuccess = 1734;
inline constexpr uint16_t kSubAccSuccess = 1736;
inline constexpr uint16_t kSubAutoFireSuccess = 1737;
inline constexpr uint16_t kSubTurntableSuccess = 1738;
inline constexpr uint16_t kSubRoundPrepare = 1800;
inline constexpr uint16_t kSubRoundStart = 1801;
inline constexpr uint16_t kSubRoundEnd = 1802;

// Client to server.
inline constexpr uint16_t kSubCHitFishBdn = 76;
inline constexpr uint16_t kSubCCatchSweepFish = 77;
inline constexpr uint16_t kSubCCatchFish = 78;
inline constexpr uint16_t kSubCUserFire = 79;
inline constexpr uint16_t kSubCActivateLocalBomb = 82;
inline constexpr uint16_t kSubCActivateGlobalBomb = 83;
inline constexpr uint16_t kSubCActivateLockFish = 84;
inline constexpr uint16_t kSubCActivateAcc = 86;
inline constexpr uint16_t kSubCActivateAutoFire = 87;
inline constexpr uint16_t kSubCActivateTurntable = 88;

// The failed kinds of CMD_S_ActivateFailure.
inline constexpr int32_t kActivateLockFish = 3;
inline constexpr int32_t kActivateAcc = 5;
inline constexpr int32_t kActivateAutoFire = 6;
inline constexpr int32_t kActivateTurntable = 7;

inline constexpr bool isSeat(uint32_t seat) {
    return seat < kSeatCount;
}
inline constexpr bool isFishKind(int32_t kind) {
    return kind >= 0 && kind < kFishKindCount;
}
inline constexpr bool isBulletKind(int32_t kind) {
    return kind >= 0 && kind < kBulletKindCount;
}

}  // namespace game

#pragma pack(push, 1)

// ---- Server to client -------------------------------------------------------

struct CMD_S_UserFire {
    uint16_t wChairID;
    int32_t nBulletID;
    int32_t nMultiple;
    int32_t nLockFishID;  // 0 or less: none
    uint16_t wProxyChairID;
    float fAngle;
    int64_t lScoreChange;
    int32_t nBulletKind;
    uint8_t cbUnused[4];
};
static_assert(sizeof(CMD_S_UserFire) == 36);
static_assert(offsetof(CMD_S_UserFire, nBulletID) == 2 && offsetof(CMD_S_UserFire, nMultiple) == 6);
static_assert(offsetof(CMD_S_UserFire, nLockFishID) == 10 && offsetof(CMD_S_UserFire, wProxyChairID) == 14);
static_assert(offsetof(CMD_S_UserFire, fAngle) == 16 && offsetof(CMD_S_UserFire, lScoreChange) == 20);
static_assert(offsetof(CMD_S_UserFire, nBulletKind) == 28);

struct CMD_S_CatchFish {
    uint16_t wChairID;
    int64_t lScore;
    int32_t nFishID;
    uint8_t cbUnused[5];
    uint8_t cbCatch;
    uint8_t cbUnused2;
    uint32_t dwPrize;
};
static_assert(sizeof(CMD_S_CatchFish) == 25);
static_assert(offsetof(CMD_S_CatchFish, lScore) == 2 && offsetof(CMD_S_CatchFish, nFishID) == 10);
static_assert(offsetof(CMD_S_CatchFish, cbCatch) == 19 && offsetof(CMD_S_CatchFish, dwPrize) == 21);

struct stCannonCfg {
    int32_t nMultiple;
    int32_t nLook;  // which of the ten cannon graphics, 1 .. 10
    int32_t nBulletKind;
    int32_t nVipLevel;  // the lowest VIP level that may fire it
};
static_assert(sizeof(stCannonCfg) == 16);

// The fixed head of CMD_S_GameConfig; nCannonCount stCannonCfg entries follow.
// Every number is an int32 on the wire; those the room uses as floats are
// converted on receipt.
struct CMD_S_GameConfig {
    int32_t nMinMultiple;
    int32_t nMaxMultiple;
    int32_t nBombWidth;
    int32_t nBombHeight;
    int32_t nFishMultiple[game::kFishKindCount];
    int32_t nFishSecond[game::kFishKindCount];
    int32_t nFishWidth[game::kFishKindCount];
    int32_t nFishHeight[game::kFishKindCount];
    int32_t nFishFifth[game::kFishKindCount];
    int32_t nBulletKinds;  // at most 7
    int32_t nBulletSpeed[game::kBulletKindCount];
    int32_t nNetSize[game::kBulletKindCount];
    int32_t nCannonCount;
};
static_assert(sizeof(CMD_S_GameConfig) == 900);
static_assert(offsetof(CMD_S_GameConfig, nFishMultiple) == 16 &&
              offsetof(CMD_S_GameConfig, nFishSecond) == 180);
static_assert(offsetof(CMD_S_GameConfig, nFishWidth) == 344 &&
              offsetof(CMD_S_GameConfig, nFishHeight) == 508);
static_assert(offsetof(CMD_S_GameConfig, nFishFifth) == 672 &&
              offsetof(CMD_S_GameConfig, nBulletKinds) == 836);
static_assert(offsetof(CMD_S_GameConfig, nBulletSpeed) == 840 && offsetof(CMD_S_GameConfig, nNetSize) == 868);
static_assert(offsetof(CMD_S_GameConfig, nCannonCount) == 896);

// One new fish; a message holds size / 36 of them.
struct CMD_S_FishTraceEx {
    float fDelay;
    int32_t nFishID;
    int32_t nFishKind;
    float fOffsetX;
    float fOffsetY;
    int32_t nFirstPath;
    int32_t nSecondPath;
    int32_t nSecondStart;
    uint8_t cbUnused[2];
    uint16_t wZOrder;
};
static_assert(sizeof(CMD_S_FishTraceEx) == 36);
static_assert(offsetof(CMD_S_FishTraceEx, nFishKind) == 8 && offsetof(CMD_S_FishTraceEx, fOffsetY) == 16);
static_assert(offsetof(CMD_S_FishTraceEx, nFirstPath) == 20 &&
              offsetof(CMD_S_FishTraceEx, nSecondStart) == 28);
static_assert(offsetof(CMD_S_FishTraceEx, wZOrder) == 34);

struct CMD_S_HitFishBdn {
    int32_t nFishID;
    uint16_t wChairID;
    int32_t nMultiple;
};
static_assert(sizeof(CMD_S_HitFishBdn) == 10 && offsetof(CMD_S_HitFishBdn, nMultiple) == 6);

struct CMD_S_CatchSweepFishResult {
    int32_t nFishID;
    uint16_t wChairID;
    int64_t lScore;
    int32_t nCount;  // at most 300
    int32_t nCatchFishID[game::kMaxFishIds];
    uint8_t cbUnused[4];
};
static_assert(sizeof(CMD_S_CatchSweepFishResult) == 1222);
static_assert(offsetof(CMD_S_CatchSweepFishResult, lScore) == 6 &&
              offsetof(CMD_S_CatchSweepFishResult, nCount) == 14);
static_assert(offsetof(CMD_S_CatchSweepFishResult, nCatchFishID) == 18);

struct CMD_S_CatchSweepFish {
    int32_t nFishID;
    uint16_t wChairID;
};
static_assert(sizeof(CMD_S_CatchSweepFish) == 6);

struct CMD_S_AddFishScore {
    uint16_t wChairID;
    int64_t lScore;
};
static_assert(sizeof(CMD_S_AddFishScore) == 10);

struct CMD_S_VipNotify {
    uint16_t wChairID;
    uint8_t cbVipLevel;
    uint8_t cbVipData[16];  // kept with the session's VIP data, not read here
};
static_assert(sizeof(CMD_S_VipNotify) == 19 && offsetof(CMD_S_VipNotify, cbVipData) == 3);

struct CMD_S_ScoreNotify {
    uint16_t wChairID;
    uint8_t cbUnused[4];
    int64_t lScore;  // absolute
    int32_t nPrize;  // absolute
};
static_assert(sizeof(CMD_S_ScoreNotify) == 18);
static_assert(offsetof(CMD_S_ScoreNotify, lScore) == 6 && offsetof(CMD_S_ScoreNotify, nPrize) == 14);

struct CMD_S_UserGameInfo {
    uint16_t wChairID;
    uint32_t dwUserID;
    int32_t nPrize;
    int64_t lScore;
};
static_assert(sizeof(CMD_S_UserGameInfo) == 18);
static_assert(offsetof(CMD_S_UserGameInfo, nPrize) == 6 && offsetof(CMD_S_UserGameInfo, lScore) == 10);

struct CMD_S_ActivateFailure {
    int32_t nKind;
    int32_t nValue;
    uint8_t cbUnused[4];
};
static_assert(sizeof(CMD_S_ActivateFailure) == 12);

// A bomb's result: exactly 18 + 4 x nCount bytes on the wire.
struct CMD_S_BombResult {
    uint16_t wChairID;
    int64_t lScore;
    int32_t nMultiple;
    int32_t nCount;  // at most 300
    int32_t nFishID[game::kMaxFishIds];
};
inline constexpr size_t kBombResultHeadSize = 18;
static_assert(offsetof(CMD_S_BombResult, nFishID) == kBombResultHeadSize);
static_assert(offsetof(CMD_S_BombResult, nMultiple) == 10 && offsetof(CMD_S_BombResult, nCount) == 14);

struct CMD_S_ActivateSuccess {
    uint16_t wChairID;
    int64_t lCost;
};
static_assert(sizeof(CMD_S_ActivateSuccess) == 10);

struct CMD_S_TurntableResult {
    uint16_t wChairID;
    int64_t lCost;
    uint16_t wPrizeType;
    uint32_t dwPrizeValue;
    uint8_t cbUnused[4];
};
static_assert(sizeof(CMD_S_TurntableResult) == 20);
static_assert(offsetof(CMD_S_TurntableResult, wPrizeType) == 10 &&
              offsetof(CMD_S_TurntableResult, dwPrizeValue) == 12);

struct CMD_S_RoundState {
    uint8_t cbUnused[4];
    int32_t nRound;
};
static_assert(sizeof(CMD_S_RoundState) == 8);

// The table's state, delivered with the game status.
struct CMD_S_GameScene {
    uint8_t cbUnused[4];
    uint32_t dwUserID[game::kSeatCount];
    int64_t lScore[game::kSeatCount];
    int32_t nPrize[game::kSeatCount];
    uint8_t cbOccupied[game::kSeatCount];  // non-zero: taken
    int32_t nMatchNumber;
};
static_assert(sizeof(CMD_S_GameScene) == 76);
static_assert(offsetof(CMD_S_GameScene, dwUserID) == 4 && offsetof(CMD_S_GameScene, lScore) == 20);
static_assert(offsetof(CMD_S_GameScene, nPrize) == 52 && offsetof(CMD_S_GameScene, cbOccupied) == 68);
static_assert(offsetof(CMD_S_GameScene, nMatchNumber) == 72);

// ---- Client to server -------------------------------------------------------

struct CMD_C_HitFishBdn {
    int32_t nFishID;
};
static_assert(sizeof(CMD_C_HitFishBdn) == 4);

struct CMD_C_CatchSweepFish {
    int32_t nFishID;
    uint16_t wChairID;
    int32_t nCount;
    int32_t nCatchFishID[game::kMaxFishIds];  // beyond the count: zero
    uint8_t cbZero[4];
};
static_assert(sizeof(CMD_C_CatchSweepFish) == 1214 && offsetof(CMD_C_CatchSweepFish, nCatchFishID) == 10);

struct CMD_C_CatchFish {
    uint16_t wChairID;
    int32_t nBulletID;
    int32_t nFishID;
    int32_t nMultiple;
    int32_t nBulletKind;
    int32_t nLockFishID;
};
static_assert(sizeof(CMD_C_CatchFish) == 22);
static_assert(offsetof(CMD_C_CatchFish, nFishID) == 6 && offsetof(CMD_C_CatchFish, nLockFishID) == 18);

struct CMD_C_UserFire {
    int32_t nMultiple;
    int32_t nLockFishID;
    float fAngle;
    int32_t nBulletKind;
    uint8_t cbZero[4];
};
static_assert(sizeof(CMD_C_UserFire) == 20 && offsetof(CMD_C_UserFire, nBulletKind) == 12);

// Sent with 6 + 4 x nCount bytes.
struct CMD_C_ActivateBomb {
    uint16_t wChairID;
    int32_t nCount;
    int32_t nFishID[game::kMaxFishIds];
};
inline constexpr size_t kActivateBombHeadSize = 6;
static_assert(offsetof(CMD_C_ActivateBomb, nFishID) == kActivateBombHeadSize);

struct CMD_C_ActivateProperty {
    uint16_t wChairID;
    uint8_t cbZero[4];
};
static_assert(sizeof(CMD_C_ActivateProperty) == 6);

#pragma pack(pop)

namespace game {

// How a received record's size is checked before it is read.
enum class SizeCheck : uint8_t {
    None,          // nothing is read
    AtLeast,       // the record; longer records are read as far as the record goes
    Exact,         // the record and nothing more (the wrong size is reported as not handled)
    Repeated,      // whole records back to back; a remainder is ignored
    Counted,       // the head, then 4-byte ids up to the record's capacity
    CountedExact,  // the head and exactly as many 4-byte ids as its count
    Config,        // the configuration head, then cannon entries up to the count
};

struct RecordRule {
    uint16_t sub;
    SizeCheck check;
    uint16_t size;  // the record, or the head of a counted one
};

// Whether a record of that size passes its rule (the count of a counted record
// is checked by its handler).
bool sizeFits(const RecordRule& rule, size_t size);

}  // namespace game
