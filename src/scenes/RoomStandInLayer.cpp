/*
 * Shows a plain room screen and handles leaving it. create() runs init(), which places the
 * background and the current room's name and turns on key input. From then on the back key drives
 * the exit: sounds stop, the stand-up packet goes out, the connection is closed and the lobby is
 * requested.
 */
#include "scenes/RoomStandInLayer.h"

#include <string>

#include "app/AutoScreen.h"
#include "app/NotifyPost.h"
#include "engine/draw/Sprite.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/Ucs2Text.h"
#include "scenes/GameSoundManager.h"
#include "ui/CSpriteLabel.h"

namespace {

constexpr const char* kBackground = "Scene/bg1.jpg";
constexpr uint8_t kStandUpForced = 1;

}  // namespace

RoomStandInLayer* RoomStandInLayer::create() {
    auto* layer = new RoomStandInLayer();
    if (!layer->init()) {
        // Not yet autoreleased, so a layer whose init fails has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    return static_cast<RoomStandInLayer*>(layer->autorelease());
}

bool RoomStandInLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size size = CAutoScreen::sceneSize;
    // A missing picture is tolerated: the name and the back key still work.
    if (eng::Sprite* sea = eng::Sprite::create(kBackground)) {
        sea->setPosition(size.width / 2, size.height / 2);
        sea->setScale(CAutoScreen::sceneScale);
        addChild(sea);
    }
    CSpriteLabel* name = CSpriteLabel::create();
    name->setFontSize(36);
    name->setString(toUtf8(CGameData::getInstance()->getCurGameRoom().szServerName));
    name->setPosition(size.width / 2, size.height * 0.8f);
    addChild(name);
    setKeypadEnabled(true);
    return true;
}

void RoomStandInLayer::keyBackClicked() {
    // Any pending cancel action takes precedence, and the room is not left.
    if (GetFrameManager()->getAndroidCancelClick() != CFrameManager::CancelNothing) return;
    int none = 0;
    GetSoundManager()->FishSoundManager(none, "", GameSoundManager::kStopMusic);
    GetSoundManager()->FishSoundManager(none, "", GameSoundManager::kStopAllEffects);
    CFrameData* hub = GetFrameData();
    // Sent before the socket is closed, since the packet needs the connection.
    hub->sendPacketWithStandUpLeave(kStandUpForced);
    hub->setSocketClose(false);
    PostLayerNotification("LobbyScene", "");
}
