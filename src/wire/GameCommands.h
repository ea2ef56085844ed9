#pragma once

#include <cstdint>

// Sub commands of the fishing game's own messages (main command kMainGFGame, 200),
// shared by the room controller and the emulated room server. "C" subs go from
// the client to the server, "S" subs from the server to the client.
namespace wire {

// ---- client -> server ------------------------------------------------------
constexpr uint16_t kSubCHitFishBdn = 76;
constexpr uint16_t kSubCCatchSweepFish = 77;
constexpr uint16_t kSubCCatchFish = 78;
constexpr uint16_t kSubCUserFire = 79;
constexpr uint16_t kSubCActivateLocalBomb = 82;
constexpr uint16_t kSubCActivateGlobalBomb = 83;
constexpr uint16_t kSubCActivateLockFish = 84;
constexpr uint16_t kSubCActivateAcc = 86;
constexpr uint16_t kSubCActivateAutoFire = 87;
constexpr uint16_t kSubCActivateTurntable = 88;

// ---- server -> client ------------------------------------------------------
constexpr uint16_t kSubSSceneEnd = 1700;
constexpr uint16_t kSubSStockOperateResult = 1701;
constexpr uint16_t kSubSSwitchScene = 1702;
constexpr uint16_t kSubSHitFishBdn = 1703;
constexpr uint16_t kSubSCatchSweepFishResult = 1704;
constexpr uint16_t kSubSCatchSweepFish = 1705;
constexpr uint16_t kSubSLockTimeout = 1706;
constexpr uint16_t kSubSCatchFish = 1708;
constexpr uint16_t kSubSUserFire = 1709;
constexpr uint16_t kSubSFishTrace = 1711;
constexpr uint16_t kSubSGameConfig = 1712;
constexpr uint16_t kSubSCustomScene = 1713;
constexpr uint16_t kSubSAddFishScore = 1714;
constexpr uint16_t kSubSVipNotify = 1715;
constexpr uint16_t kSubSGameHeart = 1716;
constexpr uint16_t kSubSScoreNotify = 1717;
constexpr uint16_t kSubSFishTraceEx = 1718;
constexpr uint16_t kSubSLostWinInfo = 1719;
constexpr uint16_t kSubSUserGameInfo = 1726;
constexpr uint16_t kSubSActivateFailure = 1731;
constexpr uint16_t kSubSLocalBombResult = 1732;
constexpr uint16_t kSubSLockFishSuccess = 1733;
constexpr uint16_t kSubSGlobalBombResult = 1734;
constexpr uint16_t kSubSAccSuccess = 1736;
constexpr uint16_t kSubSAutoFireSuccess = 1737;
constexpr uint16_t kSubSTurntableResult = 1738;
constexpr uint16_t kSubSRoundPrepare = 1800;
constexpr uint16_t kSubSRoundStart = 1801;
constexpr uint16_t kSubSRoundEnd = 1802;

// ---- sizes and limits of the game records ----------------------------------
constexpr uint16_t kFishKindCount = 41;  // kinds 0..40; 41 means none
constexpr uint16_t kFishKindNone = 41;
constexpr uint16_t kMaxBulletKinds = 7;
constexpr uint16_t kMaxFishIdsPerRecord = 300;  // bombs, sweeps
constexpr uint16_t kGameSceneSize = 76;
constexpr uint16_t kFishTraceRecordSize = 36;
constexpr uint16_t kGameConfigFixedSize = 900;
constexpr uint16_t kCannonCfgSize = 16;

// Kinds of the failure record (CMD_S_ActivateFailure).
constexpr int32_t kActivateFailLockFish = 3;
constexpr int32_t kActivateFailAcc = 5;
constexpr int32_t kActivateFailAutoFire = 6;
constexpr int32_t kActivateFailTurntable = 7;

}  // namespace wire
