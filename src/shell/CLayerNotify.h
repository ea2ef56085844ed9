#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "app/ScreenTargets.h"
#include "engine/base/Ref.h"

namespace eng {
class Layer;
}

class CNotify;

// The scene router: turns one "ccNd_LayerNotify" request into a new scene, a
// new root layer or a layer opened over the current one, or a message alert.
// The router knows the targets' places (scene or layer, z-order, tag); the
// screens themselves come from factories registered by target name, so the
// router includes none of them. A target without a registered screen, like an
// unknown one, only becomes the frame manager's current request.
class CLayerNotify : public eng::Ref {
public:
    // A new autoreleased screen layer, or null when it cannot be made.
    using ScreenFactory = std::function<eng::Layer*()>;

    static constexpr const char* kLayerNotifyEvent = "ccNd_LayerNotify";
    static constexpr const char* kSocketCloseLinkEvent = "ccNd_Socket_CloseLink";
    static constexpr const char* kFirstTarget = screen::kMainScene;
    static constexpr const char* kNoSubTarget = "CLayerNone";
    static constexpr const char* kMessageStrings = "getAward/getRewardStrings.xml";

    // The process-wide router, created (and subscribed) on first use.
    static CLayerNotify* layerNotify();
    static void destroyInstance();

    // Replaces any factory of that target.
    void registerScreen(const std::string& target, ScreenFactory factory);
    bool hasScreen(const std::string& target) const { return screens_.count(target) != 0; }

    // One routing request; a null (or non-CNotify) object means screen::kMainScene.
    void ccLayerNotify(eng::Ref* object);
    // The server link is lost for good: out of a room, or of its loading, to the lobby.
    void ccNotifyLayerWithSocketCloseLink(eng::Ref* object);

private:
    CLayerNotify();
    ~CLayerNotify() override;

    void rememberRequest(const std::string& target, const CNotify* request);
    eng::Layer* makeScreen(const std::string& target) const;
    bool routeToScreen(const std::string& target, const std::string& subTarget, bool secondGroup);
    bool showMessage(const std::string& target);
    void stopRoomPathBuilder();
    void returnToLobby();

    std::unordered_map<std::string, ScreenFactory> screens_;
};

CLayerNotify* GetLayerNotify();
