/*
 * Decides whether a message body has an acceptable length for its sub number. findRecordRule looks
 * the number up in a constant table and sizeFits applies the rule it finds; the caller has to
 * handle a null result in between, since sizeFits takes a reference. Only lengths are compared,
 * and the body itself is not read.
 */
#include "room/GameRecords.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// The cast keeps the low 16 bits, so sizes must stay below 65536: 65540 would come out as 4.
constexpr uint16_t sizeOf(size_t size) {
    return static_cast<uint16_t>(size);
}

// The array's length is deduced, so a new rule needs no count changed. Rules with SizeCheck::None
// carry a 0 that is not looked at, and the offsetof entry counts just the bytes in front of
// nCatchFishID.
constexpr std::array kRules{
    RecordRule{kSubSceneEnd, SizeCheck::None, 0},
    RecordRule{kSubStockOperateResult, SizeCheck::None, 0},
    RecordRule{kSubSwitchScene, SizeCheck::None, 0},
    RecordRule{kSubHitFishBdn, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_HitFishBdn))},
    RecordRule{kSubCatchSweepFishResult, SizeCheck::Counted,
               sizeOf(offsetof(CMD_S_CatchSweepFishResult, nCatchFishID))},
    RecordRule{kSubCatchSweepFish, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_CatchSweepFish))},
    RecordRule{kSubLockTimeout, SizeCheck::None, 0},
    RecordRule{kSubCatchFish, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_CatchFish))},
    RecordRule{kSubUserFire, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_UserFire))},
    RecordRule{kSubFishTrace, SizeCheck::None, 0},
    RecordRule{kSubGameConfig, SizeCheck::Config, sizeOf(sizeof(CMD_S_GameConfig))},
    RecordRule{kSubCustomScene, SizeCheck::None, 0},
    RecordRule{kSubAddFishScore, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_AddFishScore))},
    RecordRule{kSubVipNotify, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_VipNotify))},
    RecordRule{kSubGameHeart, SizeCheck::None, 0},
    RecordRule{kSubScoreNotify, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_ScoreNotify))},
    RecordRule{kSubFishTraceEx, SizeCheck::Repeated, sizeOf(sizeof(CMD_S_FishTraceEx))},
    RecordRule{kSubLostWinInfo, SizeCheck::None, 0},
    RecordRule{kSubUserGameInfo, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_UserGameInfo))},
    RecordRule{kSubActivateFailure, SizeCheck::Exact, sizeOf(sizeof(CMD_S_ActivateFailure))},
    RecordRule{kSubLocalBombSuccess, SizeCheck::CountedExact, sizeOf(kBombResultHeadSize)},
    RecordRule{kSubLockFishSuccess, SizeCheck::Exact, sizeOf(sizeof(CMD_S_ActivateSuccess))},
    RecordRule{kSubGlobalBombSuccess, SizeCheck::CountedExact, sizeOf(kBombResultHeadSize)},
    RecordRule{kSubAccSuccess, SizeCheck::Exact, sizeOf(sizeof(CMD_S_ActivateSuccess))},
    RecordRule{kSubAutoFireSuccess, SizeCheck::Exact, sizeOf(sizeof(CMD_S_ActivateSuccess))},
    RecordRule{kSubTurntableSuccess, SizeCheck::Exact, sizeOf(sizeof(CMD_S_TurntableResult))},
    RecordRule{kSubRoundPrepare, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_RoundState))},
    RecordRule{kSubRoundStart, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_RoundState))},
    RecordRule{kSubRoundEnd, SizeCheck::AtLeast, sizeOf(sizeof(CMD_S_RoundState))},
};

}  // namespace

const RecordRule* findRecordRule(uint16_t sub) {
    auto it =
        std::find_if(kRules.begin(), kRules.end(), [sub](const RecordRule& rule) { return rule.sub == sub; });
    // The pointer refers to the static table and stays valid. Null means the number has no rule,
    // unlike a None rule, which accepts every length.
    return it == kRules.end() ? nullptr : &*it;
}

bool sizeFits(const RecordRule& rule, size_t size) {
    switch (rule.check) {
        case SizeCheck::None:
            return true;
        case SizeCheck::Exact:
            return size == rule.size;
        case SizeCheck::AtLeast:
        case SizeCheck::Repeated:
        case SizeCheck::Counted:
        case SizeCheck::CountedExact:
        case SizeCheck::Config:
            // These kinds share a lower bound: with a size of 8, a body of 7 fails while 8 and 20
            // pass. A pass does not show that a count inside the body matches its length.
            return size >= rule.size;
    }
    // Reached only when check holds a value outside the cases above; such a rule accepts nothing.
    return false;
}

}  // namespace game
