#include "shell/ClientScreens.h"

#include "app/ScreenTargets.h"
#include "lobby/LobbyScene.h"
#include "room/CGameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "shell/CLayerNotify.h"

void registerClientScreens(CLayerNotify& router) {
    // The first scene and the way back to it both show a fresh login screen.
    for (const char* target : {screen::kMainScene, screen::kNewLoginLayer})
        router.registerScreen(target, [] { return CNewLoginScenLayer::loadLayer(); });
    router.registerScreen(screen::kLobbyScene, [] { return LobbyScene::lobbyScene(); });
    router.registerScreen(screen::kGameLayer, [] { return CGameManager::gameManager(); });
}
