#include "room/RoomReach.h"

#include "media/GameSoundManager.h"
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

void playEffect(const char* path) {
    int id = 0;
    GetSoundManager()->FishSoundManager(id, path, GameSoundManager::kPlayEffect);
}

void shakeRoom() {
    if (CGameManager* room = CGameManager::GetInstance()) room->shakeRoom();
}

}  // namespace roomreach
