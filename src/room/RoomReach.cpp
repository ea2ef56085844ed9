/*
 * Asks the room singleton afresh on each call instead of keeping a pointer, so a room that comes
 * or goes is noticed at once.
 */
#include "room/RoomReach.h"

#include "room/CCannonManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"

namespace roomreach {

eng::Node* playField() {
    CGameManager* room = CGameManager::GetInstance();
    return room ? room->getGameScene() : nullptr;
}

eng::Node* cannonLayer() {
    CGameManager* room = CGameManager::GetInstance();
    return room ? room->getCannonManager() : nullptr;
}

// Needs no room, and the id is not handed back.
void playEffect(const std::string& path, int action) {
    int id = 0;
    GetSoundManager()->FishSoundManager(id, path, action);
}

void shakeRoom() {
    if (CGameManager* room = CGameManager::GetInstance()) room->shakeRoom();
}

}  // namespace roomreach
