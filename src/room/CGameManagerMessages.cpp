// The room controller's game messages (main command 200): each record passes
// its size rule, is copied into its record and then handled.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "app/AutoScreen.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/WireReader.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"
#include "room/CLockFishManager.h"
#include "room/CTraceManager.h"
#include "room/MathAide.h"

namespace {

// Step from one cannon entry to the next in the configuration message, where the entries follow
// the fixed CMD_S_GameConfig head.
constexpr size_t kCannonEntrySize = sizeof(stCannonCfg);
constexpr uint32_t kLockTableProp = 202;
constexpr uint32_t kLockFishProp = 200;
constexpr uint32_t kAccProp = 201;
constexpr uint32_t kPrizeProp = 1;
// The two VIP counts are written over the local player's property counts when its own VIP notice
// arrives; they replace the old counts and are not added to them.
constexpr uint32_t kVipLockTableCount = 5;
constexpr uint32_t kVipSkillCount = 38;
// Passed to SetMeFireInterval when the own seat's kSubAccSuccess arrives.
constexpr float kAccFireInterval = 0.2f;

// Returns the record by value, so a handler works on its own copy and never holds a pointer into
// the message buffer.
template <typename Record>
Record recordOf(const void* data, uint16_t size) {
    Record record;
    copyRecord(data, size, record);
    return record;
}

// Decides what dispatchGameMessage reports when a size does not fit: under these two rules the
// message fails with false, under the others it is dropped and still counts as handled.
bool exactRule(const game::RecordRule& rule) {
    return rule.check == game::SizeCheck::Exact || rule.check == game::SizeCheck::CountedExact;
}

// Calls the handler with the values bound in its row first; a handler without a
// result has handled the message.
template <auto Handle, auto... Bound, typename... Read>
bool handled(CGameManager& room, const Read&... read) {
    // The branch is chosen at compile time from the handler's return type. With Bound = true and
    // the arguments data and size, the call becomes OnActivateBombSuccess(true, data, size), so
    // bound values must match the handler's leading parameters.
    if constexpr (std::is_same_v<decltype((room.*Handle)(Bound..., read...)), bool>) {
        return (room.*Handle)(Bound..., read...);
    } else {
        (room.*Handle)(Bound..., read...);
        return true;
    }
}

// The rows of the game message table. A record row names its record once: the
// size rule is the record's size and the handler gets a zero-filled copy of it.
template <typename Record, auto Handle, auto... Bound>
constexpr GameMessageRow record(uint16_t sub, game::SizeCheck check = game::SizeCheck::AtLeast) {
    // The size in the rule comes from sizeof(Record), so a changed record moves its size check
    // along with it. The default AtLeast accepts longer messages; rows that need the precise
    // length pass Exact.
    return {{sub, check, static_cast<uint16_t>(sizeof(Record))},
            [](CGameManager& room, const void* data, uint16_t size) {
                // The lambda captures nothing, because record type, handler and bound values are
                // all template arguments. That lets the row be a compile-time constant.
                return handled<Handle, Bound...>(room, recordOf<Record>(data, size));
            }};
}

// The handler reads the bytes itself, past a checked head of `head` bytes.
template <auto Handle, auto... Bound>
constexpr GameMessageRow bytes(uint16_t sub, game::SizeCheck check, size_t head) {
    // For counted messages the head ends where the id array starts, which is why the rows pass an
    // offsetof or kBombResultHeadSize and not the size of the whole record.
    return {{sub, check, static_cast<uint16_t>(head)},
            [](CGameManager& room, const void* data, uint16_t size) {
                return handled<Handle, Bound...>(room, data, size);
            }};
}

// A message whose arrival is all it says.
template <auto Handle>
constexpr GameMessageRow signal(uint16_t sub) {
    return {{sub, game::SizeCheck::None, 0},
            [](CGameManager& room, const void*, uint16_t) { return handled<Handle>(room); }};
}

// Known, and without action in the room.
constexpr GameMessageRow ignored(uint16_t sub) {
    // A null handler is what marks the row; dispatchGameMessage tests for it and answers true.
    // Without such a row the message would be unknown, and gameMessageRule would have no rule to
    // return for it.
    return {{sub, game::SizeCheck::None, 0}, nullptr};
}

// Ids of a counted record: the count, clamped to the capacity and to the ids present.
int32_t idsPresent(int32_t count, size_t size, size_t head) {
    // The test comes before the subtraction because size_t would wrap below zero. A size of 22
    // after a head of 12 leaves 10 bytes, so two whole ids; the odd 2 bytes are dropped.
    const size_t present = size > head ? (size - head) / sizeof(int32_t) : 0;
    // With two ids present, a count of 5 gives 2, a count of 1 stays 1 and a negative count gives
    // 0. The 64-bit type lets the three limits be compared without narrowing.
    return static_cast<int32_t>(
        std::clamp<int64_t>(count, 0, std::min<int64_t>(game::kMaxFishIds, static_cast<int64_t>(present))));
}

// The 4-byte ids of a packed record, copied out by bytes.
void copyIds(const void* record, size_t offset, int32_t (&out)[game::kMaxFishIds]) {
    // Always copies the full capacity of kMaxFishIds ids, whatever the count says. The pointer
    // must therefore be to a full-sized record, such as the zero-filled copies its callers make,
    // and never to the raw message, which may be shorter.
    std::memcpy(out, static_cast<const uint8_t*>(record) + offset, sizeof(out));
}

// A fish's wait before it enters, within [0, kMaxFishDelaySeconds]: an endless
// one would keep the fish and its path for good.
float fishDelay(float delay) {
    // Written as a negated test so that NaN ends up here too: NaN > 0 is false, while a plain
    // delay <= 0 would let it through to std::min.
    if (!(delay > 0)) return 0;
    return std::min(delay, CGameManager::kMaxFishDelaySeconds);
}

// Negation that wraps instead of overflowing on the lowest value.
int64_t negated(int64_t value) {
    // Unsigned subtraction is defined modulo 2^64, so 50 becomes -50 and the lowest int64_t value
    // comes back as itself.
    return static_cast<int64_t>(0 - static_cast<uint64_t>(value));
}

CPropertyManager& props() {
    return CGameData::getInstance()->getPropertyManager();
}

}  // namespace

// Entry that takes the size before the sub command and drops the result; callers that need to know
// about a badly sized message use dispatchGameMessage.
void CGameManager::OnGameMessageWithCmdID(const void* data, uint16_t size, uint16_t sub) {
    dispatchGameMessage(sub, data, size);
}

// One row per game message the room reads: its sub command, its record and size
// rule, and its handler.
const GameMessageRow* CGameManager::findGameMessage(uint16_t sub) {
    using CG = CGameManager;
    using game::SizeCheck;
    // A static constant table, so the row and rule pointers handed out by findGameMessage and
    // gameMessageRule stay valid for the whole run. To add a message, add one row; its sub command
    // must not appear twice, because the search stops at the first match.
    static constexpr GameMessageRow kRows[] = {
        ignored(game::kSubSceneEnd),
        ignored(game::kSubStockOperateResult),
        signal<&CG::OnSubSwitchScene>(game::kSubSwitchScene),
        record<CMD_S_HitFishBdn, &CG::OnSubHitFishBdn>(game::kSubHitFishBdn),
        bytes<&CG::OnSubCatSweepFishResult>(game::kSubCatchSweepFishResult, SizeCheck::Counted,
                                            offsetof(CMD_S_CatchSweepFishResult, nCatchFishID)),
        record<CMD_S_CatchSweepFish, &CG::OnSubCatSweepFish>(game::kSubCatchSweepFish),
        signal<&CG::OnSubLockTimeout>(game::kSubLockTimeout),
        record<CMD_S_CatchFish, &CG::OnSubCatchFish>(game::kSubCatchFish),
        record<CMD_S_UserFire, &CG::OnSubUserFire>(game::kSubUserFire),
        ignored(game::kSubFishTrace),
        bytes<&CG::OnSubGameConfig>(game::kSubGameConfig, SizeCheck::Config, sizeof(CMD_S_GameConfig)),
        ignored(game::kSubCustomScene),
        record<CMD_S_AddFishScore, &CG::OnSubAddFishScore>(game::kSubAddFishScore),
        record<CMD_S_VipNotify, &CG::OnSubVipNotify>(game::kSubVipNotify),
        ignored(game::kSubGameHeart),
        record<CMD_S_ScoreNotify, &CG::OnSubScoreNotify>(game::kSubScoreNotify),
        bytes<&CG::OnSubFishTraceEx>(game::kSubFishTraceEx, SizeCheck::Repeated, sizeof(CMD_S_FishTraceEx)),
        ignored(game::kSubLostWinInfo),
        record<CMD_S_UserGameInfo, &CG::OnUserGameInfo>(game::kSubUserGameInfo),
        record<CMD_S_ActivateFailure, &CG::OnActivatePropertyFailure>(game::kSubActivateFailure,
                                                                      SizeCheck::Exact),
        bytes<&CG::OnActivateBombSuccess, false>(game::kSubLocalBombSuccess, SizeCheck::CountedExact,
                                                 kBombResultHeadSize),
        record<CMD_S_ActivateSuccess, &CG::OnActivateSkillSuccess, game::kSubLockFishSuccess>(
            game::kSubLockFishSuccess, SizeCheck::Exact),
        bytes<&CG::OnActivateBombSuccess, true>(game::kSubGlobalBombSuccess, SizeCheck::CountedExact,
                                                kBombResultHeadSize),
        record<CMD_S_ActivateSuccess, &CG::OnActivateSkillSuccess, game::kSubAccSuccess>(game::kSubAccSuccess,
                                                                                         SizeCheck::Exact),
        record<CMD_S_ActivateSuccess, &CG::OnActivateSkillSuccess, game::kSubAutoFireSuccess>(
            game::kSubAutoFireSuccess, SizeCheck::Exact),
        record<CMD_S_TurntableResult, &CG::OnActivateTurntableSuccess>(game::kSubTurntableSuccess,
                                                                       SizeCheck::Exact),
        record<CMD_S_RoundState, &CG::OnRoundPrepare>(game::kSubRoundPrepare),
        record<CMD_S_RoundState, &CG::OnRoundStart>(game::kSubRoundStart),
        record<CMD_S_RoundState, &CG::OnRoundEnd>(game::kSubRoundEnd),
    };
    const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                   [sub](const GameMessageRow& r) { return r.rule.sub == sub; });
    // Null means the room does not know the sub command, which differs from an ignored row, where
    // a row exists but has no handler.
    return row == std::end(kRows) ? nullptr : row;
}

// Lets a caller see a message's size rule without running its handler. Returns null for an unknown
// sub command.
const game::RecordRule* CGameManager::gameMessageRule(uint16_t sub) {
    const GameMessageRow* row = findGameMessage(sub);
    return row ? &row->rule : nullptr;
}

// Finds the row, checks the size, then runs the handler. False comes back in two cases: the size
// breaks an exact rule, or the handler itself returns false, as OnActivateBombSuccess can.
bool CGameManager::dispatchGameMessage(uint16_t sub, const void* data, uint16_t size) {
    // Null data counts as an empty message, so the size rule judges it by zero bytes and not by
    // the size that came with it.
    if (!data) size = 0;
    const GameMessageRow* row = findGameMessage(sub);
    // An unknown sub command is passed over and reported as handled.
    if (!row) return true;
    // The handler is not reached here, which is what lets handlers of raw bytes rely on their
    // checked head.
    if (!game::sizeFits(row->rule, size)) return !exactRule(row->rule);
    return row->handle ? row->handle(*this, data, size) : true;
}

// ---- Fish ---------------------------------------------------------------------

void CGameManager::OnSubLockTimeout() {
    setFrozen(false, nullptr);
}

// Empties the field before the slide starts: locks go first, then the fish they point at, then the
// bullets.
void CGameManager::OnSubSwitchScene() {
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) lockFishManager_->ClearLockTrace(seat);
    gameScene_->removeAllFish();
    bulletManager_->InvalidateAllBullets();
    // Comes last because it takes the fish manager's addition mark. Fish that arrive during the
    // slide are added after that mark and so survive the removal at its end.
    gameScene_->SetSwitchSceneStyle();
}

void CGameManager::OnSubHitFishBdn(const CMD_S_HitFishBdn& record) {
    if (!game::isSeat(record.wChairID)) return;
    fishManager_->HitFishBdn(record.wChairID, record.nFishID, record.nMultiple);
}

void CGameManager::OnSubCatSweepFishResult(const void* data, uint16_t size) {
    // Read on a zero-filled copy of at most the record's capacity.
    CMD_S_CatchSweepFishResult result;
    copyRecord(data, size, result);
    if (!game::isSeat(result.wChairID)) return;
    // The message may be longer than the record, but only the bytes that reached the copy may back
    // up the count; the rest was never copied.
    const size_t read = std::min<size_t>(size, sizeof(result));
    const int32_t count = idsPresent(result.nCount, read, offsetof(CMD_S_CatchSweepFishResult, nCatchFishID));
    const int64_t score = result.lScore;
    int32_t ids[game::kMaxFishIds];
    copyIds(&result, offsetof(CMD_S_CatchSweepFishResult, nCatchFishID), ids);
    fishManager_->CatchSweepFishResult(result.wChairID, result.nFishID, score, ids, count);
    // The fish manager gets the score for the catch and the cannon manager adds the same amount to
    // the seat's running score.
    cannonManager_->AddFishScore(result.wChairID, score);
}

void CGameManager::OnSubCatSweepFish(const CMD_S_CatchSweepFish& record) {
    // Messages for other seats are dropped. The own seat number is still checked, since m_wChairID
    // can be kNoSeat, and a record carrying that same value would pass the first test.
    if (record.wChairID != m_wChairID || !game::isSeat(record.wChairID)) return;
    fishManager_->CatchSweepFish(record.wChairID, record.nFishID);
}

void CGameManager::OnSubCatchFish(const CMD_S_CatchFish& record) {
    const uint16_t seat = record.wChairID;
    if (!game::isSeat(seat)) return;
    const int64_t score = record.lScore;
    fishManager_->CatchFish(seat, record.nFishID, score, record.cbCatch, record.dwPrize);
    cannonManager_->AddFishScore(seat, score);
    // Read after the score is booked; it is the seat's present multiple, not one carried by the
    // record.
    const int32_t multiple = cannonManager_->GetCannonMultiple(seat);
    // The test keeps a zero multiple from dividing. The division is whole-numbered before the
    // cast, so a score of 1250 at a multiple of 100 adds 12, not 12.5.
    if (multiple > 0) blastMachine_->addMultiple(static_cast<float>(score / multiple));
}

void CGameManager::OnSubFishTraceEx(const void* data, uint16_t size) {
    // Whole records only: the division drops an incomplete one at the end, and an empty message
    // gives a count of zero.
    const size_t count = size / sizeof(CMD_S_FishTraceEx);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // One pass under one request lock: the builder takes the message as one batch.
    CTraceRequests requests = traceManager_->LockRequests();
    for (size_t i = 0; i < count; ++i) {
        CMD_S_FishTraceEx record;
        // Copied out by bytes, because a record at an arbitrary place in the buffer need not be
        // aligned for its fields.
        std::memcpy(&record, bytes + i * sizeof(record), sizeof(record));
        const int32_t kind = record.nFishKind;
        if (!game::isFishKind(kind)) continue;  // it would index the kinds' tables
        const auto k = static_cast<size_t>(kind);
        // The multiple and sizes come from the tables OnSubGameConfig fills, so the configuration
        // has to be in place before fish arrive.
        CFish* fish =
            fishManager_->activeFish(kind, record.nFishID, config_.fishMultiple[k], config_.fishWidth[k],
                                     config_.fishHeight[k], config_.fishFifth[k], record.wZOrder);
        if (!fish) continue;
        const FishTraceInfoEx request{
            fishDelay(record.fDelay), record.nFirstPath,   {record.fOffsetX, record.fOffsetY},
            record.nSecondPath,       record.nSecondStart, record.nFishID};
        // Ties the fish to the batch that its path request belongs to; the counter is read under
        // the same lock the request is added under.
        fish->setBatchStamp(requests.GetBatchCounter());
        // The fish is entered as pending before its request goes in, and a refused request takes
        // that entry out again, so no fish is left waiting for a path nobody will build.
        if (!fishManager_->addPending(fish, request)) continue;
        if (!requests.AddFishTrace(request)) fishManager_->dropPending(request);
    }
}

// ---- Shots ----------------------------------------------------------------------

void CGameManager::OnSubUserFire(const CMD_S_UserFire& record) {
    // The seat indexes fireBuf_ and shotClock_ further on, so it is checked before anything else.
    if (!game::isSeat(record.wChairID)) return;
    // The kind indexes the configuration's speeds and net sizes.
    if (!isBulletKindKnown(record.nBulletKind)) return;
    // True means the shot has been taken care of for now: it waits in the seat's queue and must
    // not be shown a second time here.
    if (queueShot(record)) return;
    showShot(record);
}

// Spaces out the shots of other seats. Returns false when the caller should show the shot at once,
// true when it was put in the queue.
bool CGameManager::queueShot(const CMD_S_UserFire& record) {
    const uint16_t seat = record.wChairID;
    // The own seat's bullet is matched with its echo in echoOwnShot, so the echo is passed on
    // without waiting.
    if (seat == m_wChairID) return false;
    std::deque<CMD_S_UserFire>& queue = fireBuf_[seat];
    // Behind shots already waiting, so a seat's shots show in the order they came.
    if (queue.empty() && shotDue(shotClock_[seat])) return false;
    // A seat far behind settles its oldest shot unseen: the score keeps step.
    if (queue.size() >= kMaxQueuedShots) {
        // One shot leaves before one enters, so a queue at kMaxQueuedShots stays at that length.
        settleShot(queue.front());
        queue.pop_front();
    }
    queue.push_back(record);
    return true;
}

// Books a shot without drawing it: multiple and score change as in fireOtherSeat, but no bullet,
// angle or lock.
void CGameManager::settleShot(const CMD_S_UserFire& record) {
    cannonManager_->SetCannonMultiple(record.wChairID, record.nMultiple);
    cannonManager_->AddFishScore(record.wChairID, record.lScoreChange);
}

void CGameManager::showShot(const CMD_S_UserFire& record) {
    // A match room with round number zero and no round running shows the network alert instead of
    // the shot. OnRoundPrepare and OnRoundStart set the number, so a non-zero one lets shots
    // through even while the round is still being prepared.
    if (isMatchRoom() && roundValue_ == 0 && !roundRunning_) {
        alertSystem(kNetworkLostText,
                    static_cast<SEL_AlertHandler>(&CGameManager::ccAlertButtonWithSocketDisc));
        return;
    }
    const uint16_t seat = record.wChairID;
    // Restarts the clock that queueShot hands to shotDue, so the seat's next shot is timed from
    // this one.
    shotClock_[seat] = 0;
    // Must come before aimLockedShot, which reads the lock position by seat. The own seat is left
    // out because its lock is chosen locally, by touch in CGameScene::pickLockTarget.
    if (seat != m_wChairID) lockFishManager_->SetLockFishId(seat, record.nLockFishID);
    const float angle = aimLockedShot(record, seat);
    if (seat != m_wChairID) {
        fireOtherSeat(record, seat, angle);
    } else {
        echoOwnShot(record);
    }
}

// Returns the angle to draw the shot with. It may also drop the seat's lock, and fireOtherSeat
// relies on that when it decides whether the bullet is locked.
float CGameManager::aimLockedShot(const CMD_S_UserFire& record, uint16_t seat) {
    // Zero or a negative id means the shot had no target, so the angle from the record stands.
    if (record.nLockFishID <= 0) return record.fAngle;
    CFish* fish = fishManager_->GetAliveFish(record.nLockFishID);
    if (!fish || !CFishManager::InsideScreen(fish, kLockInsideMargin)) {
        // The target is gone or too far outside the screen: id and kind are cleared together so
        // the seat does not keep half a lock, and the shot uses the record's own angle.
        lockFishManager_->SetLockFishId(seat, 0);
        lockFishManager_->SetLockFishKind(seat, game::kFishKindNone);
        return record.fAngle;
    }
    lockFishManager_->SetLockFishKind(seat, fish->getFishKind());
    const FPoint lock = lockFishManager_->LockPos(seat);
    const eng::Vec2 cannon = cannonManager_->GetCannonPos(seat);
    // Aims at where the fish is now; this stays the answer if the fish has no position on its path
    // yet.
    float angle = MathAide::CalcAngle(lock.x, lock.y, cannon.x, cannon.y);
    FPointAngle current;
    // Only the result of the call matters here; the position it writes to current is not used.
    if (fish->GetFishPosition(current)) {
        // Works from the fish's path, its present point on it and the speed of this bullet kind to
        // a point where bullet and fish should meet, within kEstimateTolerance.
        const FPointAngle meet = MathAide::EstimateTgtPos(
            {cannon.x, cannon.y}, static_cast<int>(fish->getPointIndex()), fish->getPoints(),
            getBulletSpeed(record.nBulletKind), kEstimateTolerance);
        // Path points count y from the opposite edge to the cannon positions, so y is flipped: in
        // a scene 720 high, a meeting point at y 200 is aimed at as 520.
        angle = MathAide::CalcAngle(meet.x, CAutoScreen::sceneSize.height - meet.y, cannon.x, cannon.y);
    }
    return angle;
}

void CGameManager::fireOtherSeat(const CMD_S_UserFire& record, uint16_t seat, float angle) {
    const int32_t kind = record.nBulletKind;
    // The same two bookings as in settleShot, so a seat ends with the same score whether its shot
    // was shown or settled unseen.
    cannonManager_->SetCannonMultiple(seat, record.nMultiple);
    cannonManager_->AddFishScore(seat, record.lScoreChange);
    cannonManager_->Fire(seat);
    cannonManager_->SetCurrentAngle(seat, angle);
    const eng::Vec2 cannon = cannonManager_->GetCannonPos(seat);
    // A lock the shot could not keep flies unlocked.
    const int32_t lock = lockFishManager_->GetLockFishId(seat) > 0 ? record.nLockFishID : 0;
    bulletManager_->Fire(cannon.x, cannon.y, angle, kind, record.nBulletID, record.nMultiple, seat,
                         getBulletSpeed(kind), getNetSize(kind), record.wProxyChairID, lock);
}

// Joins the server's answer to a bullet that is already flying. No score is booked here and no new
// bullet is made.
void CGameManager::echoOwnShot(const CMD_S_UserFire& record) {
    // Held by reference count, so the bullet stays alive through the catches sent below.
    eng::RefPtr<CBullet> bullet = bulletManager_->TakeWaitingBullet(record);
    if (!bullet) return;
    // A refused shot: the bullet flies on but never catches.
    if (record.nBulletID <= 0) {
        bullet->setBulletId(0);
        // The hits it collected while waiting are thrown away, as there is no valid bullet id to
        // report them with.
        bullet->clearPendingFishIds();
        return;
    }
    // The bullet hit these fish before its id was known. Now that it is, each hit is sent with the
    // server's id, and the list is then emptied so that none is sent twice.
    bullet->setBulletId(record.nBulletID);
    for (int32_t fishId : bullet->getPendingFishIds())
        SendCatchFish(fishId, bullet->getSeat(), record.nBulletID, bullet->getKind(), bullet->getMultiple(),
                      bullet->getLockFishId());
    bullet->clearPendingFishIds();
}

// ---- Configuration ----------------------------------------------------------------

void CGameManager::OnSubGameConfig(const void* data, uint16_t size) {
    const auto head = recordOf<CMD_S_GameConfig>(data, size);
    // The count is the server's word; only whole entries inside the record are read.
    const size_t present = (size - sizeof(CMD_S_GameConfig)) / kCannonEntrySize;
    // A count of 10 with three whole entries behind the head gives 3, and a negative count gives
    // 0, so the copy below never reads past the message.
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(
        head.nCannonCount, 0, std::min<int64_t>(game::kMaxCannonCfg, static_cast<int64_t>(present))));
    std::vector<stCannonCfg> cannons(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(cannons.data(), static_cast<const uint8_t*>(data) + sizeof(CMD_S_GameConfig),
                    cannons.size() * kCannonEntrySize);
    // Without a cannon it can draw (none, or only unknown looks) the room cannot be played.
    std::erase_if(cannons,
                  [](const stCannonCfg& cannon) { return !CCannonManager::isKnownLook(cannon.nLook); });
    // Leaves before any setting is touched: an earlier configuration stays in force and
    // configReceived_ keeps its value.
    if (cannons.empty()) return;

    configReceived_ = true;
    config_.minMultiple = head.nMinMultiple;
    config_.maxMultiple = head.nMaxMultiple;
    cannonManager_->setMultipleRange(head.nMinMultiple, head.nMaxMultiple);
    cannonManager_->SetCannonCfg(static_cast<int32_t>(cannons.size()), cannons.data());
    // The first cannon left after the filter, which is also index 0 of the list just given to the
    // cannon manager. The own cannon and the Switch to 0 for each seat therefore agree.
    const stCannonCfg first = cannons.front();
    setOwnCannon(first.nMultiple, first.nBulletKind);
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) {
        cannonManager_->SetCannonMultiple(seat, first.nMultiple);
        cannonManager_->Switch(seat, 0);
    }
    const int32_t wireKinds = head.nBulletKinds;
    // Clamped to the capacity kBulletKindCount, since the count indexes the fixed arrays of speeds
    // and net sizes in the head.
    const auto kinds = static_cast<size_t>(std::clamp(wireKinds, 0, game::kBulletKindCount));
    // Emptied first, so a second configuration replaces the kinds and does not append to them.
    config_.bulletSpeed.clear();
    config_.netSize.clear();
    for (size_t k = 0; k < kinds; ++k) {
        config_.bulletSpeed.push_back(static_cast<float>(head.nBulletSpeed[k]));
        config_.netSize.push_back(static_cast<float>(head.nNetSize[k]));
    }
    config_.bombWidth = static_cast<float>(head.nBombWidth);
    config_.bombHeight = static_cast<float>(head.nBombHeight);
    // These tables are indexed by fish kind, which is why OnSubFishTraceEx checks the kind before
    // it reads them.
    for (size_t k = 0; k < game::kFishKindCount; ++k) {
        config_.fishMultiple[k] = head.nFishMultiple[k];
        config_.fishSecond[k] = static_cast<float>(head.nFishSecond[k]);
        config_.fishWidth[k] = static_cast<float>(head.nFishWidth[k]);
        config_.fishHeight[k] = static_cast<float>(head.nFishHeight[k]);
        config_.fishFifth[k] = static_cast<float>(head.nFishFifth[k]);
    }
}

// ---- Scores and seats -------------------------------------------------------------

void CGameManager::OnSubAddFishScore(const CMD_S_AddFishScore& record) {
    // The score here is a change added to the running score, unlike OnSubScoreNotify and
    // OnUserGameInfo, which set the total.
    if (game::isSeat(record.wChairID)) cannonManager_->AddFishScore(record.wChairID, record.lScore);
}

void CGameManager::OnSubVipNotify(const CMD_S_VipNotify& record) {
    const uint16_t seat = record.wChairID;
    if (!game::isSeat(seat)) return;
    // A seat without a known user skips just this step; the cannon and the own player's data are
    // still updated.
    if (CSpriteUser* user = GetFrameManager()->getUserItemWithChairID(seat))
        user->setMemberOrder(record.cbVipLevel);
    if (seat == m_wChairID) {
        CFrameData* hub = GetFrameData();
        hub->setMemberOrder(record.cbVipLevel);
        tagDateTime vipData;
        // Fills the date from the record's raw bytes. The copy takes sizeof(tagDateTime) bytes, so
        // cbVipData must be at least that long.
        std::memcpy(&vipData, record.cbVipData, sizeof(vipData));
        hub->setMemberOverDate(vipData);
        props().SetPropertyCount(kLockTableProp, kVipLockTableCount);
        props().SetPropertyCount(kLockFishProp, kVipSkillCount);
        props().SetPropertyCount(kAccProp, kVipSkillCount);
        // Runs after the three counts are set, so the display shows the new ones.
        showOwnPropCounts();
    }
    cannonManager_->SetUserHead(seat);
    cannonManager_->SwitchToCannonCfg(seat, cannonManager_->GetVipCannonIndex());
}

void CGameManager::OnSubScoreNotify(const CMD_S_ScoreNotify& record) {
    const uint16_t seat = record.wChairID;
    if (!game::isSeat(seat)) return;
    CSpriteUser* user = GetFrameManager()->getUserItemWithChairID(seat);
    // Without a user at the seat nothing is changed, not even the cannon's score display.
    if (!user) return;
    storeScoreAndPrize(user, record.lScore, record.nPrize);
    // Replaces the running score with the server's total, so any drift from the added changes ends
    // here.
    cannonManager_->SetFishScore(seat, record.lScore);
    cannonManager_->SetPrize(seat, record.nPrize);
}

void CGameManager::OnUserGameInfo(const CMD_S_UserGameInfo& record) {
    const uint16_t seat = record.wChairID;
    if (!game::isSeat(seat)) return;
    // The user is found by id while the cannon is found by seat, so both parts of the record are
    // needed.
    CSpriteUser* user = GetFrameManager()->getUserItem(record.dwUserID);
    if (!user) return;
    storeScoreAndPrize(user, record.lScore, record.nPrize);
    // For the local player the score and prize are also kept in the shared game data, outside the
    // room's user list.
    if (record.dwUserID == m_dwUserID) {
        CGameData::getInstance()->setScore(record.lScore);
        props().SetPropertyCount(kPrizeProp, static_cast<uint32_t>(record.nPrize));
    }
    cannonManager_->SetFishScore(seat, record.lScore);
    cannonManager_->SetPrize(seat, record.nPrize);
}

// ---- Skills -------------------------------------------------------------------------

void CGameManager::OnActivatePropertyFailure(const CMD_S_ActivateFailure& record) {
    // A refused activation puts its skill back to idle; OnActivateSkillSuccess is the counterpart
    // that sets it running.
    switch (record.nKind) {
        case game::kActivateLockFish:
            lockFishState_ = kSkillIdle;
            break;
        case game::kActivateAcc:
            accState_ = kSkillIdle;
            break;
        case game::kActivateAutoFire:
            autoFireState_ = kSkillIdle;
            break;
        default:
            break;  // the turntable and the failure prompt belong to the menus
    }
}

bool CGameManager::OnActivateBombSuccess(bool global, const void* data, uint16_t size) {
    CMD_S_BombResult result;
    copyRecord(data, size, result);
    // Computed in 64 bits so that a huge count cannot overflow. Three ids must make a message of
    // the head plus 12 bytes.
    const int64_t expected =
        static_cast<int64_t>(kBombResultHeadSize) + 4 * static_cast<int64_t>(result.nCount);
    // The length must match the count to the byte; otherwise false goes back through
    // dispatchGameMessage and nothing is applied.
    if (result.nCount < 0 || result.nCount > game::kMaxFishIds || expected != size) return false;
    // Well formed but for no seat of this room: dropped, yet not reported as an error.
    if (!game::isSeat(result.wChairID)) return true;
    const eng::Size& field = CAutoScreen::sceneSize;
    const FPoint centre{field.width / 2, field.height / 2};
    int32_t ids[game::kMaxFishIds];
    copyIds(&result, offsetof(CMD_S_BombResult, nFishID), ids);
    // The flag is bound in the message table, so both bomb messages share the checks above and
    // differ only in this call.
    if (global) {
        fishManager_->GlobalBombResult(centre, result.wChairID, result.nMultiple, ids, result.nCount);
    } else {
        fishManager_->LocalBombResult(centre, result.wChairID, result.nMultiple, ids, result.nCount);
    }
    cannonManager_->AddFishScore(result.wChairID, result.lScore);
    return true;
}

// Shared by three messages; the table binds each row's sub command as the first argument, and that
// tells the skills apart.
void CGameManager::OnActivateSkillSuccess(uint16_t sub, const CMD_S_ActivateSuccess& record) {
    const uint16_t seat = record.wChairID;
    if (!game::isSeat(seat)) return;
    // Skill states and fire settings belong to the local player; for another seat only the cost
    // below is booked.
    if (seat == m_wChairID) {
        if (sub == game::kSubLockFishSuccess) lockFishState_ = kSkillRunning;
        if (sub == game::kSubAccSuccess) {
            accState_ = kSkillRunning;
            cannonManager_->SetMeFireInterval(kAccFireInterval);
        }
        if (sub == game::kSubAutoFireSuccess) {
            autoFireState_ = kSkillRunning;
            cannonManager_->setFireFlag(true);
        }
    }
    // The cost is booked as a negative change: a cost of 50 adds -50 to the seat's score.
    cannonManager_->AddFishScore(seat, negated(record.lCost));
}

void CGameManager::OnActivateTurntableSuccess(const CMD_S_TurntableResult& record) {
    if (game::isSeat(record.wChairID)) cannonManager_->AddFishScore(record.wChairID, negated(record.lCost));
}

// ---- Rounds of a match ----------------------------------------------------------------

void CGameManager::OnRoundPrepare(const CMD_S_RoundState& record) {
    // The round is not running yet, but its number is already stored, which showShot looks at
    // before it accepts a shot in a match room.
    roundRunning_ = false;
    roundValue_ = record.nRound;
}

void CGameManager::OnRoundStart(const CMD_S_RoundState& record) {
    roundRunning_ = true;
    roundValue_ = record.nRound;
    // A round that starts while the player has no seat clears the lock-screen text and shows the
    // network alert. The code below still runs, so the waiting screen goes away as well.
    if (m_wChairID == kNoSeat) {
        GetFrameManager()->setLockScreenString(nullptr, 0);
        alertSystem(kNetworkLostText,
                    static_cast<SEL_AlertHandler>(&CGameManager::ccAlertButtonWithSocketDisc));
    }
    if (waitingLock_) {
        removeWaitingLock();
        // The timer belongs to the waiting screen, so both end together.
        unschedule("firstRoundUpdate");
    }
}

// Clears the field without a change of background; the new round number is stored first.
void CGameManager::OnRoundEnd(const CMD_S_RoundState& record) {
    roundValue_ = record.nRound;
    gameScene_->removeAllFish();
    bulletManager_->InvalidateAllBullets();
}
