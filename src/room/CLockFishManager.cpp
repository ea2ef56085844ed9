/*
 * Tracks which fish each seat has locked and turns that seat's cannon towards it. Callers set the
 * id, the kind and the trace through separate calls; the three arrays share only the seat index,
 * so the caller keeps them in step. Each frame reads the id and the end of the trace and writes
 * the cannon's angle.
 */
#include "room/CLockFishManager.h"

#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/MathAide.h"

CLockFishManager* CLockFishManager::create() {
    auto* manager = new CLockFishManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return static_cast<CLockFishManager*>(manager->autorelease());
}

bool CLockFishManager::init() {
    if (!eng::Layer::init()) return false;
    ids_.fill(0);
    // The member initialiser leaves zeros, which would not read as kFishKindNone.
    kinds_.fill(game::kFishKindNone);
    return true;
}

void CLockFishManager::UpdateLockTrace(uint16_t seat, float x, float y) {
    if (!game::isSeat(seat)) return;
    CGameManager* room = CGameManager::GetInstance();
    if (!room || !room->getCannonManager()) return;
    const eng::Vec2 cannon = room->getCannonManager()->GetCannonPos(seat);
    // The cannon goes in first and the target second, because LockPos takes the back of the trace
    // as the fish's position.
    const float xs[2] = {cannon.x, x};
    const float ys[2] = {cannon.y, y};
    MathAide::BuildLinearTrack(xs, ys, 2, traces_[seat], kTraceStep);
}

void CLockFishManager::ClearLockTrace(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    traces_[seat].clear();
    ids_[seat] = 0;
    kinds_[seat] = game::kFishKindNone;
}

FPoint CLockFishManager::LockPos(uint16_t seat) const {
    // The seat is tested before it indexes the array, and emptiness before back(), which is
    // undefined on an empty vector.
    if (!game::isSeat(seat) || traces_[seat].empty()) return {};
    return traces_[seat].back();
}

void CLockFishManager::SetLockFishId(uint16_t seat, int32_t fishId) {
    if (game::isSeat(seat)) ids_[seat] = fishId;
}

void CLockFishManager::SetLockFishKind(uint16_t seat, int32_t kind) {
    if (game::isSeat(seat)) kinds_[seat] = kind;
}

const std::vector<FPoint>& CLockFishManager::GetLockTrace(uint16_t seat) const {
    // Static, so the reference returned for a bad seat stays valid after the call.
    static const std::vector<FPoint> kNone;
    return game::isSeat(seat) ? traces_[seat] : kNone;
}

void CLockFishManager::OnFrame(float /*dt*/) {
    CGameManager* room = CGameManager::GetInstance();
    if (!room || !room->getFishManager() || !room->getCannonManager()) return;
    CCannonManager* cannons = room->getCannonManager();
    for (uint16_t seat = 0; seat < game::kSeatCount; ++seat) {
        // A fish that is gone only stops the turning: id, kind and trace stay as they are until a
        // caller changes them.
        if (ids_[seat] == 0 || !room->getFishManager()->GetAliveFish(ids_[seat])) continue;
        const FPoint lock = LockPos(seat);
        const eng::Vec2 cannon = cannons->GetCannonPos(seat);
        cannons->SetCurrentAngle(seat, MathAide::CalcAngle(lock.x, lock.y, cannon.x, cannon.y));
    }
}
