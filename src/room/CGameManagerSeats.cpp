// The room controller's seats: the table's state, users entering and changing
// status, the own seat's view, props and the match's rounds.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/AutoScreen.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/LogonRecords.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RoomRecords.h"
#include "protocol/WireReader.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"

namespace {

constexpr uint8_t kGameStatusFree = 0;
constexpr uint8_t kGameStatusPlaying = 100;
constexpr float kTurned = 180;
constexpr float kRoundWaitStep = 1;
constexpr const char* kRoundWaitKey = "firstRoundUpdate";
constexpr uint32_t kLockFishProp = 200;
constexpr uint32_t kAccProp = 201;
constexpr uint32_t kLockTableProp = 202;
constexpr uint32_t kAutoFireProp = 206;
constexpr uint32_t kPrizeProp = 1;
constexpr float kAccFireInterval = 0.2f;
// Offsets in the match records.
constexpr size_t kRoundPassedIndex = 8;
// Read as an int64_t, so the record must hold at least 32 bytes.
constexpr size_t kRoundFailedGold = 24;
// Also an int64_t, so a result record under 548 bytes is ignored.
constexpr size_t kMatchResultGold = 540;

int32_t tableChangeState() {
    return CGameData::getInstance()->getTableChangeState();
}

void removeLockScreen() {
    GetFrameManager()->setLockScreenString("", 0);
}

// The format may take at most two int32_t values; one that takes a single value ignores the
// second. Text beyond 255 characters is cut off by snprintf.
std::string formatted(const char* format, int32_t first, int32_t second = 0) {
    char text[256];
    std::snprintf(text, sizeof(text), format, first, second);
    return text;
}

// A field of a match record, or nothing when the record is shorter.
template <typename T>
bool fieldAt(const void* data, uint16_t size, size_t offset, T& out) {
    // The shortness test comes after both the skip and the read, so it covers the two together: an
    // int32_t at offset 8 needs 12 bytes. The out value is assigned even on failure, so callers
    // must test the result before using it.
    CWireReader reader(data, size);
    reader.skip(offset);
    out = reader.read<T>();
    return !reader.isShort();
}

}  // namespace

// Changes a local copy of the head and writes it back, so the other head fields keep their values.
// showSeatUser later reads the prize from the same property slot and casts it back to int32_t.
void CGameManager::storeScoreAndPrize(CSpriteUser* user, int64_t score, int32_t prize) {
    tagMobileUserInfoHead head = user->getUserInfoHead();
    head.lScore = score;
    user->setUserInfoHead(head);
    // The prize sits in a 64-bit slot whose high half stays zero.
    user->setPropertyOneCount(static_cast<uint32_t>(prize));
}

// ---- The table's state ----------------------------------------------------------

void CGameManager::OnGameMessageWithScene(const void* data, uint16_t size, uint8_t gameStatus) {
    // Stored before the checks, so the status changes even when the rest of the message is
    // dropped.
    m_cbGameStatus = gameStatus;
    if (gameStatus != kGameStatusFree && gameStatus != kGameStatusPlaying) return;
    // The size must match exactly; a longer record is refused just like a shorter one.
    if (!data || size != sizeof(CMD_S_GameScene)) return;
    CMD_S_GameScene scene;
    copyRecord(data, size, scene);
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) sceneSeat(scene, seat);
    // The waiting lock belongs to the first accepted scene only. The flag is cleared in other
    // rooms too, so a later scene message cannot raise it.
    if (firstScenePending_ && isMatchRoom()) showFirstMatchScene(scene);
    firstScenePending_ = false;
    m_wChairID = GetFrameData()->getChairID();
}

// Brings one seat in line with the scene record. An empty seat loses its user and has its cannon
// disabled, a known user gets a new score and prize, and an unknown or different user is requested
// from the server.
void CGameManager::sceneSeat(const CMD_S_GameScene& scene, uint16_t seat) {
    CFrameManager* registry = GetFrameManager();
    // The reference keeps the user alive while removeUserItem takes him out of the registry.
    eng::RefPtr<CSpriteUser> user(registry->getUserItemWithChairID(seat));
    if (!scene.cbOccupied[seat]) {
        if (user) registry->removeUserItem(user.get());
        cannonManager_->DisableChair(seat);
        clearFireBuf(seat);
        return;
    }
    // The user id is compared as well as the seat, because another user may have taken the chair
    // since the last scene. Score and prize go both to the user item and to the cannon's display,
    // which hold them separately.
    if (user && user->getUserId() == scene.dwUserID[seat]) {
        storeScoreAndPrize(user.get(), scene.lScore[seat], scene.nPrize[seat]);
        cannonManager_->SetFishScore(seat, scene.lScore[seat]);
        cannonManager_->SetPrize(seat, scene.nPrize[seat]);
        return;
    }
    // Someone the client does not know sits there: ask for him.
    cannonManager_->DisableChair(seat);
    // The old occupant goes before the request is sent, so the registry does not keep him in this
    // chair meanwhile. The cannon stays disabled until showSeatUser or a playing status enables
    // the seat.
    if (user) registry->removeUserItem(user.get());
    GetFrameData()->sendPacketWithRequestChairUserInfo(m_wTableID, seat);
}

void CGameManager::showFirstMatchScene(const CMD_S_GameScene& scene) {
    matchNumber_ = scene.nMatchNumber;
    showWaitingLock(formatted(kFirstRoundWaitFormat, matchNumber_));
    // The counter is set before the timer starts, because firstRoundUpdate tests it on its first
    // step.
    firstRoundCountdown_ = kFirstRoundCountdown;
    schedule([this](float dt) { firstRoundUpdate(dt); }, kRoundWaitKey, kRoundWaitStep);
}

void CGameManager::showWaitingLock(const std::string& text) {
    // The frame manager's lock, on this layer: the back key takes it away like any lock.
    CFrameManager* frame = GetFrameManager();
    frame->setLockScreenString(text.c_str(), this);
    // Remembered so that removeWaitingLock can tell this lock from one that another caller put up
    // later.
    waitingLock_ = frame->getLock();
}

// Takes the screen lock away only if it is still the one showWaitingLock put up; a lock that has
// replaced it stays. The local reference keeps the old node alive during the comparison, so its
// address cannot be reused by a newer lock.
void CGameManager::removeWaitingLock() {
    eng::RefPtr<eng::Node> lock = std::move(waitingLock_);
    waitingLock_ = nullptr;
    if (lock && GetFrameManager()->getLock() == lock.get()) removeLockScreen();
}

// Tests before it counts down, so a start value of N raises the alert on step N + 2. From 2, the
// steps see 2, 1, 0 and then -1, which fires on the fourth.
void CGameManager::firstRoundUpdate(float /*dt*/) {
    if (firstRoundCountdown_ < 0) {
        removeWaitingLock();
        alertSystem(kNetworkLostText,
                    static_cast<SEL_AlertHandler>(&CGameManager::ccAlertButtonWithSocketDisc));
        // Without this the counter would stay negative and the alert would come up again on each
        // step.
        unschedule(kRoundWaitKey);
    }
    --firstRoundCountdown_;
}

// The payload is not read; the message's arrival alone clears the fish and bullets and starts the
// scene change.
void CGameManager::OnGameMessageWithStatus(const void* /*data*/, uint16_t /*size*/) {
    gameScene_->removeAllFish();
    bulletManager_->InvalidateAllBullets();
    endTableChange();
}

// Closes a table change: starts the next background, puts the shared state back to idle and clears
// the screen lock. Unlike removeWaitingLock, it does not check whose lock is showing.
void CGameManager::endTableChange() {
    gameScene_->SetSwitchSceneStyle();
    CGameData::getInstance()->setTableChangeState(kTableChangeIdle);
    removeLockScreen();
}

// ---- Users ------------------------------------------------------------------------

void CGameManager::OnUserEnter(CSpriteUser* user) {
    if (!user) return;
    const uint16_t seat = user->getChairId();
    if (!game::isSeat(seat)) return;
    // The own user needs more than a filled seat: his chair decides which way the field is turned,
    // and his arrival completes a requested table change. m_wChairID is stored first because the
    // scene change started by endTableChange asks the room for the own seat.
    if (user->getUserId() == m_dwUserID) {
        m_wChairID = seat;
        cannonManager_->setGunMutipleButtonVisible(seat, true);
        applySeatView(seat);
        // Only a change in the requested state ends here; an ordinary entry leaves the background
        // and bullets alone.
        if (tableChangeState() == kTableChangeRequested) {
            bulletManager_->InvalidateAllBullets();
            endTableChange();
        }
        showOwnPropCounts();
    }
    // Runs for the own user as well, after the view has been set up.
    showSeatUser(user, seat);
}

void CGameManager::applySeatView(uint16_t seat) {
    // The own cannon is always at the bottom: the top seats turn the field round,
    // and the background with it, so the picture keeps its way up on screen.
    const bool top = seat < 2;
    // Seat 1 gives 180 degrees for both nodes and seat 2 gives 0. The background is a child of the
    // field, so its own half turn cancels the field's.
    gameScene_->setRotation(top ? kTurned : 0);
    // A picture that is still sliding in does not carry the current name yet, so it is not found
    // here; SetSwitchSceneStyle gave it its rotation when the slide began.
    if (eng::Node* background = gameScene_->getCurrentBackground())
        background->setRotation(top ? kTurned : 0);
    cannonManager_->FlipProperties(top);
}

// Fills the seat's display from the user item, so the item must already hold the current score and
// prize.
void CGameManager::showSeatUser(CSpriteUser* user, uint16_t seat) {
    cannonManager_->SetUserName(seat);
    cannonManager_->SetUserHead(seat);
    cannonManager_->EnableChair(seat);
    cannonManager_->SetFishScore(seat, user->getUserScore());
    cannonManager_->SetPrize(seat, static_cast<int32_t>(user->getPropertyOneCount()));
    stCannonCfg first{};
    // Without a default cannon configuration the multiple is left alone, but the switch below
    // still happens.
    if (cannonManager_->GetCannonCfgDefault(first)) cannonManager_->SetCannonMultiple(seat, first.nMultiple);
    cannonManager_->Switch(seat, 0);
}

void CGameManager::showOwnPropCounts() {
    // The skill counters of the kernel menu show the own counts of props 200,
    // 201, 202 and 206 once the menu exists.
}

// Splits on whose status it is. The own user's changes drive leaving the room or resetting the
// table and then return, so the seat handling further down is for other users only.
void CGameManager::OnUserStatus(const CMD_GR_UserStatus* status, CSpriteUser* user) {
    if (!status) return;
    const uint8_t state = status->cbUserStatus;
    if (status->dwUserID == m_dwUserID) {
        // Going offline always shuts the room's connection. Becoming free does so only while
        // leaving, because the own user can also be free in the middle of a table change, when the
        // socket is still needed.
        if (state == kUserStatusOffline ||
            (state == kUserStatusFree && tableChangeState() == kTableChangeLeaving)) {
            CloseSocket();
            stopPathThread();
            dropTextures();
        } else if (state == kUserStatusPlaying && tableChangeState() == kTableChangeRequested &&
                   !tableChangeHandled_) {
            // Guarded by tableChangeHandled_, so repeated playing messages reset the seats once.
            // OnUserRoundSuc clears the flag for the next change.
            resetSeatsAfterTableChange();
        }
        return;
    }
    // A user standing up keeps the seat he had in his item.
    const uint16_t seat = user ? user->getChairId() : status->wChairID;
    if (!game::isSeat(seat)) return;
    if (state == kUserStatusFree || state == kUserStatusOffline) {
        cannonManager_->DisableChair(seat);
        clearFireBuf(seat);
    } else if (state == kUserStatusPlaying) {
        cannonManager_->EnableChair(seat);
        cannonManager_->SetUserName(seat);
    }
}

// Empties the seats of the old table, then enables just the own chair at the new one. The other
// chairs come back as their users enter or report that they are playing.
void CGameManager::resetSeatsAfterTableChange() {
    coinManager_->ClearAllCoins();
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) {
        clearFireBuf(seat);
        cannonManager_->DisableChair(seat);
        cannonManager_->setGunMutipleButtonVisible(seat, false);
    }
    // Read again because the own chair may differ at the new table; enabling the old number would
    // light the wrong cannon.
    m_wChairID = GetFrameData()->getChairID();
    cannonManager_->EnableChair(m_wChairID);
    cannonManager_->resetPlayerPosHintAnim();
    GetFrameData()->sendPacketWithGameOption();
    tableChangeHandled_ = true;
}

// ---- Props ------------------------------------------------------------------------

void CGameManager::OnUserPropertyUpdate(const void* data, uint16_t size) {
    CWireReader reader(data, size);
    const auto update = reader.read<CMD_GR_PropertyUpdate>();
    if (reader.isShort()) return;
    CSpriteUser* user = GetFrameManager()->getUserItem(update.dwUserID);
    if (!user) return;
    const bool own = update.dwUserID == m_dwUserID;
    // The count in the message is capped by the whole entries that really follow. If wCount is 10
    // but bytes for 3 entries remain, the loop reads 3.
    const size_t entries =
        std::min<size_t>(update.wCount, reader.remaining() / sizeof(tagPropertyCountEntry));
    for (size_t i = 0; i < entries; ++i) {
        const auto entry = reader.read<tagPropertyCountEntry>();
        if (entry.dwPropertyID != kPrizeProp) continue;
        // While the labels are not live, the own prize is parked in pendingPrize_ and another
        // user's is dropped. With several prize entries the last one wins.
        if (propLabelsLive_) {
            cannonManager_->SetPrize(user->getChairId(), static_cast<int32_t>(entry.dwCount));
        } else if (own) {
            pendingPrize_ = static_cast<int32_t>(entry.dwCount);
        }
    }
}

void CGameManager::OnUsePropertySuccess(const void* data, uint16_t size) {
    CMD_GP_UserPropertyCount used;
    // Another user's success must not start the own skills, so his message ends here.
    if (!copyRecord(data, size, used) || used.dwUserID != m_dwUserID) return;
    switch (used.dwPropertyID) {
        case kLockFishProp:
            lockFishState_ = kSkillRunning;
            break;
        case kAccProp:
            accState_ = kSkillRunning;
            // Running this skill also changes the own cannon's firing interval; the other skills
            // change just their state.
            cannonManager_->SetMeFireInterval(kAccFireInterval);
            break;
        case kAutoFireProp:
            autoFireState_ = kSkillRunning;
            break;
        case kLockTableProp:
            lockTableState_ = kSkillRunning;
            break;
        default:
            break;
    }
}

// Puts the named skill back to idle. The fire interval needs no undoing here, since only the
// success handler sets it.
void CGameManager::OnUsePropertyFailure(const void* data, uint16_t size) {
    CMD_GP_UserPropertyCount failed;
    if (!copyRecord(data, size, failed)) return;
    switch (failed.dwPropertyID) {
        case kLockFishProp:
            lockFishState_ = kSkillIdle;
            break;
        case kAccProp:
            accState_ = kSkillIdle;
            break;
        case kAutoFireProp:
            autoFireState_ = kSkillIdle;
            break;
        case kLockTableProp:
            lockTableState_ = kSkillIdle;
            break;
        default:
            break;
    }
}

void CGameManager::OnGiveProperty(const void* /*data*/, uint16_t /*size*/) {
    // The given prop shows on its kernel-menu counter once the menu exists.
}

void CGameManager::OnClaimPrizeSuccess(const void* data, uint16_t size) {
    CMD_GR_PrizeClaimed claimed;
    if (!copyRecord(data, size, claimed)) return;
    if (CSpriteUser* user = GetFrameManager()->getUserItem(claimed.dwUserID))
        cannonManager_->SetPrize(user->getChairId(), static_cast<int32_t>(claimed.dwPropertyOneCount));
}

void CGameManager::OnUserTaskFinishNotify(const void* /*data*/, uint16_t /*size*/) {
    // Refreshes the kernel menu's mission tip once the menu exists.
}

void CGameManager::OnUserTasksInfoNotify(const void* /*data*/, uint16_t /*size*/) {}

void CGameManager::OnUserGameInfoNotify(const void* data, uint16_t size) {
    CMD_S_UserGameInfo info;
    if (copyRecord(data, size, info)) OnUserGameInfo(info);
}

// ---- Match results --------------------------------------------------------------------

void CGameManager::OnUserRoundSuc(const void* data, uint16_t size) {
    // The round in the record counts from zero: 0 yields the numbers 1 and 2 for the text, the
    // round passed and the one to come.
    int32_t round = 0;
    if (!fieldAt(data, size, kRoundPassedIndex, round)) return;
    // This state makes the following messages act as a table change: the own playing status resets
    // the seats once, and the own entry or a status message ends the change. Clearing
    // tableChangeHandled_ lets that reset run again.
    CGameData::getInstance()->setTableChangeState(kTableChangeRequested);
    tableChangeHandled_ = false;
    cannonManager_->setFireFlag(false);
    showWaitingLock(formatted(kRoundPassedFormat, round + 1, round + 2));
    // The wait for the next round uses the same countdown and timer key as the wait for the first
    // match scene.
    firstRoundCountdown_ = kFirstRoundCountdown;
    schedule([this](float dt) { firstRoundUpdate(dt); }, kRoundWaitKey, kRoundWaitStep);
}

// Takes over the remaining gold and detaches the room from the hub. A record too short to hold the
// gold changes nothing, so the room then stays attached.
void CGameManager::OnUserRoundFail(const void* data, uint16_t size) {
    int64_t gold = 0;
    if (!fieldAt(data, size, kRoundFailedGold, gold)) return;
    CGameData::getInstance()->setScore(gold);
    CFrameData* hub = GetFrameData();
    // Cleared only if it is still this room; a delegate set by a newer room must go on receiving
    // messages.
    if (hub->getGameDelegate() == this) hub->setGameDelegate(nullptr);
    hub->setRoomPhase(kRoomPhaseNone);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // The result panel, whose button calls ccAlertButtonExitMatch, is not built yet.
}

// Ends the match with the gold from the result record. The size check comes first, so a short
// record leaves both score and delegate as they were.
void CGameManager::OnUserMatchResult(const void* data, uint16_t size) {
    int64_t gold = 0;
    if (!fieldAt(data, size, kMatchResultGold, gold)) return;
    CGameData::getInstance()->setScore(gold);
    CFrameData* hub = GetFrameData();
    if (hub->getGameDelegate() == this) hub->setGameDelegate(nullptr);
    hub->setRoomPhase(kRoomPhaseNone);
    // The result panel, whose button calls ccAlertButtonExitMatch, is not built yet.
}
