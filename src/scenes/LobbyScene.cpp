/*
 * Holds the process-wide lobby-change value; setting it also registers its reset to
 * LobbyChangeNone.
 */
#include "scenes/LobbyScene.h"

#include "engine/base/ResetRegistry.h"

int LobbyScene::m_eLobbyChange = LobbyScene::LobbyChangeNone;

void LobbyScene::setLobbyChange(int change) {
    eng::ResetRegistry::add(&LobbyScene::resetLobbyChange);
    m_eLobbyChange = change;
}
