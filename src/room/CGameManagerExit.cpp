// The room controller's ways out: changing table, leaving on request, the leave
// time-out, a lost connection, the back key; the system messages and the
// request failures that come while a table change is asked.
#include <algorithm>
#include <cstring>

#include "app/CNotify.h"
#include "app/NotifyPost.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "app/TextConvert.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/NotificationCenter.h"
#include "media/GameSoundManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RoomRecords.h"
#include "protocol/Ucs2Text.h"
#include "protocol/WireReader.h"
#include "room/CCannonManager.h"
#include "room/CGameManager.h"
#include "room/CLockFishManager.h"
#include "room/CSystemMessageBar.h"
#include "room/CTraceManager.h"
#include "ui/alerts/CSpriteAlert.h"

namespace {

constexpr int kAlertTypeTwoButtons = 2;
constexpr uint32_t kConfirmButton = 1;
constexpr uint8_t kStandUpForced = 1;
constexpr int kLockModeShow = 1;
constexpr const char* kGuardKey = "onChangeTableProtectTimeout";
constexpr const char* kLeaveKey = "onLeaveRoomTimeOut";
constexpr const char* kLobbyKey = "SwitchToModeScene";
constexpr const char* kLeavingKey = "leavingRoom";
// Bytes in front of the text. A system message must be longer than this to be shown, and the count
// of received text units starts from here.
constexpr size_t kSystemMessageTextOffset = offsetof(CMD_CM_SystemMessage, szString);

CGameData& session() {
    return *CGameData::getInstance();
}

}  // namespace

// ---- Alerts -------------------------------------------------------------------------

void CGameManager::alertSystem(const std::string& text, SEL_AlertHandler handler) {
    // Without a handler the target is null too, so the alert never holds this room for a callback
    // that does not exist.
    GetFrameManager()->setAlertSystem(text.c_str(), handler ? this : nullptr, handler, kAlertTypeOk, 0,
                                      CFrameManager::kTopmostOverlayTag);
}

void CGameManager::alertWithPicture(const std::string& text) {
    GetFrameManager()->setAlertShow(kAlertPicture, text.c_str(), nullptr, nullptr, kAlertTypeOk, true,
                                    CFrameManager::kTopmostOverlayTag);
}

std::string CGameManager::roomString(const std::string& key) const {
    return stringFileText(kRoomStringsFile, key);
}

// ---- Changing table ---------------------------------------------------------------

void CGameManager::changeTable() {
    if (isMatchRoom()) {
        alertWithPicture(kMatchNoTableChangeText);
        return;
    }
    // The guard stays up until its timer runs out or a request failure lowers it. A second request
    // in that time only shows the notice and sends nothing.
    if (changeTableGuard_) {
        alertWithPicture(kTableChangeTooSoonText);
        return;
    }
    changeTableGuard_ = true;
    tableChangeHandled_ = false;
    setFrozen(false, nullptr);
    GetFrameManager()->setLockScreenString(kTableChangeLockText, kLockModeShow);
    // The lock traces of all seats go, not just the own one, because the locked fish belong to the
    // table being left.
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) lockFishManager_->ClearLockTrace(seat);
    lockTableState_ = kSkillIdle;
    GetFrameData()->sendPacketWithCutoverTable();
    // The key lets OnUserReqFail cancel this timer when the refusal comes before the ten seconds
    // are over.
    scheduleOnce([this](float dt) { onChangeTableProtectTimeout(dt); }, kChangeTableGuardSeconds, kGuardKey);
}

// Only the guard is lowered here; the lock screen and the session's table change state stay as
// they are.
void CGameManager::onChangeTableProtectTimeout(float /*dt*/) {
    changeTableGuard_ = false;
}

void CGameManager::OnUserReqFail(const void* data, uint16_t size) {
    // Read on a copy of at most the request-failure record's reach.
    uint8_t copy[kRequestFailureCopy] = {};
    // Null data counts as zero bytes and a longer record is cut to the buffer, so 600 bytes give
    // 516 and the rest of a short one stays zero.
    const size_t copied = data ? std::min<size_t>(size, sizeof(copy)) : 0;
    if (copied) std::memcpy(copy, data, copied);
    // A failure matters only while a table change is guarded; one that comes after the guard has
    // run out is dropped without an alert.
    if (!changeTableGuard_) return;
    changeTableGuard_ = false;
    // Otherwise the timer would outlive the guard it was started for and could lower one raised by
    // a later change.
    unschedule(kGuardKey);
    // Back to idle, since exitButtonPressed refuses to leave while the state is still requested.
    session().setTableChangeState(kTableChangeIdle);
    // A refused table change ends the visit: answering the alert runs quickExitRoom.
    alertSystem(describeTextAfterCode(copy, copied),
                static_cast<SEL_AlertHandler>(&CGameManager::quickExitRoom));
}

// ---- Leaving ------------------------------------------------------------------------

void CGameManager::exitButtonPressed() {
    if (session().getTableChangeState() == kTableChangeRequested) {
        alertWithPicture(kChangingTableText);
        return;
    }
    askToLeave(kExitButtonQuestion);
}

void CGameManager::keyBackClicked() {
    // Three outcomes: with nothing to cancel the player is asked about leaving, a cancelled lock
    // closes the connection, and any other result needs no more work here.
    const int closed = GetFrameManager()->getAndroidCancelClick();
    if (closed == CFrameManager::CancelNothing) {
        askToLeave(kExitQuestion);
    } else if (closed == CFrameManager::CancelLock) {
        CloseSocket();
    }
}

void CGameManager::askToLeave(const std::string& normalText) {
    CSpriteAlert::setAndroidCancel(true);
    const auto handler = static_cast<SEL_AlertHandler>(&CGameManager::ccAlertButtonExitRoomWithIndex);
    // The warning about the deposit is for rooms that are match rooms only; a room that counts as
    // both gets the normal question.
    if (isMatchRoom() && !isNormalRoom()) {
        GetFrameManager()->setAlertShow(kAlertPicture, kMatchExitQuestion, this, handler,
                                        kAlertTypeTwoButtons, true, CFrameManager::kTopmostOverlayTag);
        return;
    }
    GetFrameManager()->setAlertSystem(normalText.c_str(), this, handler, kAlertTypeTwoButtons, 0,
                                      CFrameManager::kTopmostOverlayTag);
}

void CGameManager::ccAlertButtonExitRoomWithIndex(eng::Ref* alert) {
    // The cast gives null for a null or foreign object, and then the player stays in the room, as
    // with any button but the confirming one.
    auto* answer = dynamic_cast<CAlertAnswer*>(alert);
    if (answer && answer->getClickedIndex() == kConfirmButton) exitRoom();
}

void CGameManager::exitRoom() {
    session().setTableChangeState(kTableChangeLeaving);
    GetFrameManager()->setLockScreenString(roomString(kLeavingKey).c_str(), kLockModeShow);
    // The cannon's score is carried into the session for use after the room. The own chair can be
    // no seat at all, so it is checked before it is used as one.
    if (game::isSeat(m_wChairID)) session().setScore(cannonManager_->GetFishScore(m_wChairID));
    stopPathThread();
    GetFrameData()->sendPacketWithStandUpLeave(kStandUpForced);
    // The fallback if nothing ends the visit sooner: the connection closes 20 seconds after the
    // request and the lobby follows 2 seconds later, 22 in all.
    scheduleOnce([this](float dt) { onLeaveRoomTimeOut(dt); }, kLeaveTimeoutSeconds, kLeaveKey);
    stopSounds();
}

void CGameManager::quickExitRoom(eng::Ref* /*node*/) {
    session().setTableChangeState(kTableChangeLeaving);
    // Here the score comes from the user record, not from the cannon, and is left alone when there
    // is no own user.
    if (CSpriteUser* self = GetFrameManager()->getUserItemSelf()) session().setScore(self->getUserScore());
    stopPathThread();
    stopSounds();
    // No stand-up request and no 20 second wait: the time-out's steps run at once, so the lobby
    // comes after 2 seconds.
    onLeaveRoomTimeOut(0);
}

void CGameManager::onLeaveRoomTimeOut(float /*dt*/) {
    CloseSocket();
    scheduleOnce([this](float dt) { SwitchToModeScene(dt); }, kLobbyDelaySeconds, kLobbyKey);
}

void CGameManager::CloseSocket() {
    // The tick stops first, so no further frame runs while the room is being taken down.
    unschedule(kFrameKey);
    stopPathThread();
    CFrameData* hub = GetFrameData();
    hub->setSocketClose(true);
    // The hub must not keep a pointer to a room that is going, but a delegate that has already
    // replaced this one is left in place.
    if (hub->getGameDelegate() == this) hub->setGameDelegate(nullptr);
    hub->setRoomPhase(kRoomPhaseNone);
}

void CGameManager::SwitchToModeScene(float /*dt*/) {
    dropTextures();
    PostLayerNotification(screen::kLobbyScene, "");
}

void CGameManager::ccNotifyWithSocketDisc(eng::Ref* notify) {
    auto* payload = dynamic_cast<CNotify*>(notify);
    if (!payload) return;
    // A lost connection is first told to the player and the room closes on the answer; a close
    // from this side goes straight to the same steps.
    if (payload->getCode() == kSocketConnectionLost) {
        alertSystem(kNetworkLostText,
                    static_cast<SEL_AlertHandler>(&CGameManager::ccAlertButtonWithSocketDisc));
    } else if (payload->getCode() == kSocketClosedByClient) {
        // The leaving lock stays until the lobby takes the room's place (it goes with the
        // room's layer): without it the room would stand frozen until then.
        ccAlertButtonWithSocketDisc(nullptr);
    }
}

void CGameManager::ccAlertButtonWithSocketDisc(eng::Ref* /*node*/) {
    CloseSocket();
    // Later socket notices must not reach a room that is already leaving, or they would raise
    // another alert or start the lobby delay again.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    scheduleOnce([this](float dt) { SwitchToModeScene(dt); }, kLobbyDelaySeconds, kLobbyKey);
}

void CGameManager::ccAlertButtonExitMatch(eng::Ref* /*node*/) {
    CloseSocket();
    stopPathThread();
    // The cache is emptied now and once more in SwitchToModeScene, which also drops what was
    // loaded during the delay.
    dropTextures();
    scheduleOnce([this](float dt) { SwitchToModeScene(dt); }, kLobbyDelaySeconds, kLobbyKey);
}

// The chair is not looked at, so a call for any seat closes the connection. The lobby is not
// scheduled from here.
void CGameManager::OnGameUserLeave(uint16_t /*chairId*/) {
    m_cbGameStatus = 0;
    CloseSocket();
    GetFrameData()->setRoomPhase(kRoomPhaseNone);
    dropTextures();
}

void CGameManager::stopSounds() {
    int none = 0;
    GetSoundManager()->FishSoundManager(none, "", GameSoundManager::kStopMusic);
    GetSoundManager()->FishSoundManager(none, "", GameSoundManager::kStopAllEffects);
}

void CGameManager::stopPathThread() {
    // Several ways out reach this more than once, and the manager may not have been created yet.
    if (traceManager_) traceManager_->ClearRunFlag();
}

void CGameManager::dropTextures() {
    eng::TextureCache::getInstance().removeAllTextures();
}

// ---- System messages ------------------------------------------------------------------

void CGameManager::OnReceiveSystemMessage(const void* data, uint16_t size) {
    if (!messageBar_ || !data || size <= kSystemMessageTextOffset) return;
    CMD_CM_SystemMessage message;
    copyRecord(data, size, message);
    const WireText<1024>::Units units = message.szString.units();
    // Counts whole units only: 7 bytes after the offset give 3, and the odd byte is ignored.
    const size_t present = (size - kSystemMessageTextOffset) / sizeof(uint16_t);
    // Room for any 512 units, each up to three bytes, and the terminator.
    char text[kSystemMessageBytes] = {};
    // The smaller count wins: 600 received units are cut to 512, while 20 are converted as 20, so
    // the unfilled part of the record is not taken for text.
    ZvConverUnicodeToUtf8WithArray_S(text, units.data(), static_cast<int>(sizeof(text)),
                                     std::min(kSystemMessageUnits, present));
    messageBar_->appendText(text, eng::Color3B::WHITE);
}
