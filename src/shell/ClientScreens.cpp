#include "shell/ClientScreens.h"

#include "room/CGameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "scenes/LobbyScene.h"
#include "shell/CLayerNotify.h"

void registerClientScreens(CLayerNotify& router) {
    // The first scene and the way back to it both show a fresh login screen.
    for (const char* target : {"CMainScene", "NewLoginLayer"})
        router.registerScreen(target, [] { return CNewLoginScenLayer::loadLayer(); });
    router.registerScreen("LobbyScene", [] { return LobbyScene::lobbyScene(); });
    router.registerScreen("CGameLayer", [] { return CGameManager::gameManager(); });
}
