/*
 * Turns notifications into changes of what is on screen. The constructor subscribes two handlers.
 * ccLayerNotify first stores the request in the frame manager, then tries the first table, the
 * messages and the second table in turn; a table row says where the screen goes, and the factory
 * registered for the target makes it. The closed-link handler relies on that stored target to tell
 * whether the player was in a room or loading one, and if so posts a request for the lobby.
 * Factories have to be registered before the first request for their target, or that request shows
 * nothing.
 */
#include "shell/CLayerNotify.h"

#include <array>

#include "app/CNotify.h"
#include "app/LogTag.h"
#include "app/NotifyPost.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "room/CGameManager.h"
#include "room/CTraceManager.h"
#include "ui/alerts/CSpriteAlert.h"

namespace {

// Null before the first use and again after destroyInstance.
CLayerNotify* gRouter = nullptr;

enum class Place {
    NewScene,   // a new root scene with the screen as its root layer
    RootLayer,  // the screen becomes the root layer of the current scene
    Overlay,    // the screen is added to the root layer under a z-order and tag
};

// The z-order and tag are read for Overlay rows alone; the other rows carry 0 for both.
struct ScreenRow {
    const char* target;
    Place place;
    int zOrder;
    int tag;
    bool copiesSubTarget;  // the sub-target becomes the frame manager's second text
};

// A target found here is settled, so it never reaches the messages or the second group. Many
// overlays share tag 999, so the tag alone does not tell which screen is open.
constexpr std::array kFirstGroup = {
    ScreenRow{screen::kMainScene, Place::NewScene, 0, 0, false},
    // Its sub-target is the reason ("Disconnection"): the login screen tells the player.
    ScreenRow{screen::kNewLoginLayer, Place::RootLayer, 0, 0, true},
    ScreenRow{screen::kGameLayer, Place::NewScene, 0, 0, false},
    ScreenRow{screen::kLobbyScene, Place::RootLayer, 0, 0, false},
    ScreenRow{screen::kPropertyRecordLayer, Place::Overlay, 3, 1001, false},
    ScreenRow{screen::kGameShopLayer, Place::Overlay, 3, 999, true},
    ScreenRow{screen::kNewbieGuideLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kGameRoomGuideLayer, Place::Overlay, 5, 999, false},
    ScreenRow{screen::kSetPersonInforLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kSpecialAwardLayer, Place::Overlay, 3, 1000, false},
    ScreenRow{screen::kReferSpecialAwardLayer, Place::Overlay, 3, 1000, false},
    ScreenRow{screen::kSettingLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kMissionLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kChangeHeadLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kPerfectGetAwardInfor, Place::Overlay, 3, 1000, false},
    ScreenRow{screen::kActivityLayer, Place::Overlay, 3, 999, false},
    ScreenRow{screen::kStockOperateLayer, Place::Overlay, 3, 999, false},
};

// Searched last, once the target is neither in the first group nor a message. A target listed in
// both groups would take its place, z-order and tag from the first.
constexpr std::array kSecondGroup = {
    ScreenRow{screen::kFishEncyclopediaLayer, Place::Overlay, 5, 1001, false},
    ScreenRow{screen::kAboutLayer, Place::Overlay, 5, 1001, false},
    ScreenRow{screen::kChangeLayer, Place::Overlay, 5, 1001, false},
    ScreenRow{screen::kGameHelpLayer, Place::Overlay, 5, 1001, false},
    ScreenRow{screen::kServerLayer, Place::Overlay, 5, 1001, false},
    ScreenRow{screen::kPromptUserRechargeLayer, Place::Overlay, 5, 999, true},
};

struct MessageRow {
    const char* target;
    const char* key;  // in the message strings
};

// These targets open no screen: each one shows the text stored under its key as an alert over
// whatever is there.
constexpr std::array kMessages = {
    MessageRow{screen::kUsePropertySuccess, "usePropertySuccess"},
    MessageRow{screen::kSellPropertySuccess, "sellPropertySuccess"},
    MessageRow{screen::kGiveAwayPropertySuccess, "giveAwayPropertySuccess"},
    MessageRow{screen::kExchangeCardSuccess, "exchangeCardSuccess"},
    MessageRow{screen::kAmendBankPasswordSuccess, "amendingBankerPasswordSucceed"},
    MessageRow{screen::kAmendRegisterPasswordSuccess, "amendingRegisterPasswordSucceed"},
    MessageRow{screen::kPerfectGetAwardInforSuccess, "perfectAwardPromptSucceed"},
};

constexpr int kMessageAlertType = 1;
constexpr int kMessageAlertTag = 1001;

// Compares the characters, not the pointers, so a target built at run time matches too. The
// returned pointer leads into a constant table and stays valid; null means no such row.
template <size_t N>
const ScreenRow* findRow(const std::array<ScreenRow, N>& rows, const std::string& target) {
    for (const ScreenRow& row : rows)
        if (target == row.target) return &row;
    return nullptr;
}

}  // namespace

CLayerNotify* CLayerNotify::layerNotify() {
    if (!gRouter) {
        // A router made after destroyInstance starts with no factories, so registerClientScreens
        // has to run again before it can show a screen.
        gRouter = new CLayerNotify();
        eng::ResetRegistry::add(&CLayerNotify::destroyInstance);
    }
    return gRouter;
}

void CLayerNotify::destroyInstance() {
    if (!gRouter) return;
    CLayerNotify* router = gRouter;
    // Cleared before the release, so nothing that runs during the destructor can get the dying
    // router from layerNotify.
    gRouter = nullptr;
    router->release();
}

CLayerNotify* GetLayerNotify() {
    return CLayerNotify::layerNotify();
}

CLayerNotify::CLayerNotify() {
    CSpriteAlert::m_eButtonType = 1;
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    // Both callbacks capture this as a bare pointer, which is why the destructor has to remove
    // them.
    center.addObserver(
        this, [this](eng::Ref* object) { ccLayerNotify(object); }, kLayerNotifyEvent);
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyLayerWithSocketCloseLink(object); }, kSocketCloseLinkEvent);
}

CLayerNotify::~CLayerNotify() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

void CLayerNotify::registerScreen(const std::string& target, ScreenFactory factory) {
    screens_[target] = std::move(factory);
}

void CLayerNotify::ccLayerNotify(eng::Ref* object) {
    // The cast gives null both for a null object and for one of another type. The launch uses
    // this: it calls with nullptr and gets the first scene.
    const auto* request = dynamic_cast<const CNotify*>(object);
    const std::string target = request ? request->getText(0) : kFirstTarget;
    const std::string subTarget = request ? request->getText(1) : kNoSubTarget;
    // Stored before any routing, so a factory called below can already read the request's numbers
    // and callback, and a target that matches nothing is still recorded as the current one.
    rememberRequest(target, request);
    // For example, screen::kAboutLayer misses the first group and the messages, then opens from
    // the second at z-order 5 with tag 1001.
    if (routeToScreen(target, subTarget, false)) return;
    if (showMessage(target)) return;
    routeToScreen(target, subTarget, true);
}

void CLayerNotify::rememberRequest(const std::string& target, const CNotify* request) {
    CFrameManager* frame = GetFrameManager();
    frame->setCurrentTarget(target);
    // Every field is overwritten, with 0 or null when there is no request, so nothing of the
    // previous request is left for the next screen to pick up.
    frame->moreValues = {request ? request->getNumber1() : 0u, request ? request->getNumber2() : 0u};
    frame->firstReference = request ? request->getTarget() : nullptr;
    frame->setRouteCallback(request ? request->getCallback() : nullptr);
}

eng::Layer* CLayerNotify::makeScreen(const std::string& target) const {
    auto found = screens_.find(target);
    // An empty factory is treated like none, since calling an empty std::function throws. This
    // case stays silent; only a factory that returns null is logged.
    if (found == screens_.end() || !found->second) return nullptr;
    eng::Layer* layer = found->second();
    if (!layer) eng::Log::write(eng::LogLevel::Error, kLogTag, "screen " + target + " could not be made");
    return layer;
}

// True when the target names a row of the group (whether or not its screen is registered).
bool CLayerNotify::routeToScreen(const std::string& target, const std::string& subTarget, bool secondGroup) {
    const ScreenRow* row = secondGroup ? findRow(kSecondGroup, target) : findRow(kFirstGroup, target);
    if (!row) return false;
    CFrameManager* frame = GetFrameManager();
    // Copied before the screen is made, so the factory can already read it. Rows without the flag
    // leave the second text as an earlier request set it.
    if (row->copiesSubTarget) frame->texts[1] = subTarget;
    // The RefPtr keeps the layer alive until the function ends, whichever branch takes it or none
    // does.
    eng::RefPtr<eng::Layer> screen(makeScreen(target));
    // Still true: the target is known, and false would send ccLayerNotify on to the messages and
    // the second group.
    if (!screen) return true;
    switch (row->place) {
        case Place::NewScene:
            // The scene has to be set first, since setRootLayer works on the current scene; the
            // other way round the screen would land in the scene being replaced.
            frame->setRootScene(eng::Scene::create());
            frame->setRootLayer(screen.get());
            break;
        case Place::RootLayer:
            frame->setRootLayer(screen.get());
            break;
        case Place::Overlay:
            // Right after a launch without a main scene there may be nothing to open over: the
            // screen is then dropped, though the target stays recorded as current.
            if (eng::Layer* root = frame->getRootLayer()) {
                root->addChild(screen.get(), row->zOrder, row->tag);
            } else {
                eng::Log::write(eng::LogLevel::Error, kLogTag, target + " not opened: no root layer");
            }
            break;
    }
    return true;
}

// The message strings are read for each message shown, so an edited file shows at once.
bool CLayerNotify::showMessage(const std::string& target) {
    for (const MessageRow& row : kMessages) {
        if (target != row.target) continue;
        const std::string text = stringFileText(kMessageStrings, row.key);
        GetFrameManager()->setAlertSystem(text.c_str(), nullptr, nullptr, kMessageAlertType, 0,
                                          kMessageAlertTag);
        return true;
    }
    return false;
}

// The lobby names the loading layer screen::kLoadingResLayer when it shows it; the
// rule's own name for it is screen::kLoadingLayer: either one is the loading layer.
void CLayerNotify::ccNotifyLayerWithSocketCloseLink(eng::Ref*) {
    const std::string& current = GetFrameManager()->getCurrentTarget();
    // Done before the return to the lobby, while the room is still the current screen. The loading
    // targets skip it.
    if (current == screen::kGameLayer) stopRoomPathBuilder();
    if (current == screen::kGameLayer || current == screen::kLoadingLayer ||
        current == screen::kLoadingResLayer)
        returnToLobby();
}

void CLayerNotify::stopRoomPathBuilder() {
    CGameManager* room = CGameManager::GetInstance();
    // Does nothing when there is no game manager or it has no trace manager.
    if (CTraceManager* paths = room ? room->getTraceManager() : nullptr) paths->ClearRunFlag();
}

// The room's link goes too: the lobby takes an open connection for the login
// server's and would talk to the room as if it were.
void CLayerNotify::returnToLobby() {
    CFrameData* hub = GetFrameData();
    // Closed before the lobby is requested, so the lobby does not find the room's connection open.
    if (hub->hasSocket()) hub->setSocketCloseAndRemove();
    PostLayerNotification(screen::kLobbyScene, "");
    eng::TextureCache::getInstance().removeUnusedTextures();
}
