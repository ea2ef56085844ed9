// The room controller's game requests (main command 200), each one record
// through the hub's game-data path.
#include <cstring>

#include "app/AutoScreen.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"

namespace {

// Zeroes the whole record before a sender fills it, so a field the sender leaves unset goes out as
// zero, not as stack garbage. The memset requires Record to be plain data, without virtual
// functions or members that own memory.
template <typename Record>
Record zeroed() {
    Record record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

}  // namespace

// The seat argument is ignored; only the fish id is filled in.
void CGameManager::SendHitFishBdn(uint16_t /*seat*/, int32_t fishId) {
    auto record = zeroed<CMD_C_HitFishBdn>();
    record.nFishID = fishId;
    sendGameData(game::kSubCHitFishBdn, &record, sizeof(record));
}

void CGameManager::SendCatchSweepFish(const CMD_C_CatchSweepFish& record) {
    sendGameData(game::kSubCCatchSweepFish, &record, sizeof(record));
}

// The int32_t arguments convert into one another silently, and their order differs from the order
// of the assignments below, so check each call by position.
void CGameManager::SendCatchFish(int32_t fishId, uint16_t seat, int32_t bulletId, int32_t bulletKind,
                                 int32_t multiple, int32_t lockFishId) {
    auto record = zeroed<CMD_C_CatchFish>();
    record.wChairID = seat;
    record.nBulletID = bulletId;
    record.nFishID = fishId;
    record.nMultiple = multiple;
    record.nBulletKind = bulletKind;
    record.nLockFishID = lockFishId;
    sendGameData(game::kSubCCatchFish, &record, sizeof(record));
}

void CGameManager::SendUserFire(int32_t bulletKind, float angle, int32_t multiple, int32_t lockFishId) {
    auto record = zeroed<CMD_C_UserFire>();
    record.nMultiple = multiple;
    record.nLockFishID = lockFishId;
    record.fAngle = angle;
    record.nBulletKind = bulletKind;
    sendGameData(game::kSubCUserFire, &record, sizeof(record));
}

// Sends a record of variable length: the fixed head, then only the ids of the fish found in a
// width by height area around the field's centre. With 3 fish the size is kActivateBombHeadSize
// plus 12 bytes. The count sizes both the copy and the packet, so it must stay within 0 to
// kMaxFishIds.
void CGameManager::sendBomb(uint16_t sub, float width, float height) {
    const eng::Size& field = CAutoScreen::sceneSize;
    int32_t ids[game::kMaxFishIds] = {};
    const int count = fishManager_->GetCoveredFishes({field.width / 2, field.height / 2, 0},
                                                     game::kMaxFishIds, ids, width, height);
    auto record = zeroed<CMD_C_ActivateBomb>();
    record.wChairID = m_wChairID;
    record.nCount = count;
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + kActivateBombHeadSize, ids, sizeof(int32_t) * count);
    sendGameData(sub, &record, static_cast<uint16_t>(kActivateBombHeadSize + sizeof(int32_t) * count));
}

void CGameManager::SendActivateLocalBomb() {
    sendBomb(game::kSubCActivateLocalBomb, CFishManager::kCoveredWidth, CFishManager::kCoveredHeight);
}

// Passes the whole scene size as the area, where the local bomb uses the fixed covered size.
void CGameManager::SendActivateGlobalBomb() {
    const eng::Size& field = CAutoScreen::sceneSize;
    sendBomb(game::kSubCActivateGlobalBomb, field.width, field.height);
}

// The skills share this record, which carries just the own seat; the subcommand alone tells them
// apart.
void CGameManager::sendActivateProperty(uint16_t sub) {
    auto record = zeroed<CMD_C_ActivateProperty>();
    record.wChairID = m_wChairID;
    sendGameData(sub, &record, sizeof(record));
}

void CGameManager::SendActivateLockFish() {
    sendActivateProperty(game::kSubCActivateLockFish);
}

void CGameManager::SendActivateAcc() {
    sendActivateProperty(game::kSubCActivateAcc);
}

void CGameManager::SendActivateAutoFire() {
    sendActivateProperty(game::kSubCActivateAutoFire);
}

void CGameManager::SendActivateTurntable() {
    sendActivateProperty(game::kSubCActivateTurntable);
}
