#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "protocol/FrameListeners.h"

class CParseLayer;

namespace eng {
class Sprite;
}

// One swimming path of the login screen's fish: a cubic curve.
struct CMD_BezierData {
    eng::Vec2 start;
    eng::Vec2 control1;
    eng::Vec2 control2;
    eng::Vec2 end;
};

// The first screen: the visitor and partner logons, over fish that swim across
// on curved paths (their shadows show only near the sea floor) and rising bubbles.
// When the login server has sent its room list it asks the router for the lobby.
class CNewLoginScenLayer : public eng::Layer, public CRegistLogonInterface {
public:
    static constexpr const char* kLayoutFile = "Json/NewlogScene.json";
    static constexpr const char* kStringsFile = "LoadingLayer/loginStr.xml";
    static constexpr const char* kWaitingText = "准备进入大厅,请稍后";
    static constexpr const char* kLoggedOnText = "登录成功, 请稍后";
    static constexpr const char* kExitQuestion = "是否要退出游戏？";
    // The reason the lobby gives when its link was lost.
    static constexpr const char* kDisconnectReason = "Disconnection";
    static constexpr int kPathCount = 20;
    static constexpr int kPartnerChannel = 6;

    // Made, remembered as the current login layer and set up: what the router calls.
    static CNewLoginScenLayer* loadLayer();
    static CNewLoginScenLayer* create();
    // The login layer last made while it lives; the Java side's login answer goes to it.
    static CNewLoginScenLayer* currentLoginLayer();

    bool init() override;
    void initResources();

    // CRegistLogonInterface
    void onSocketSubGPLogonOrRegistSuc(const void* data, uint16_t size) override;
    void onSocketSubGPLogonOrRegistFail(const void* data, uint16_t size) override;
    void onSocketSubGPRoomListFin(const void* data, uint16_t size) override;

    void ccNotifyWithSocketConnectResult(eng::Ref* object);
    void ccNotifyWithSocketDisconnect(eng::Ref* object);
    void ccButtonEventWithMenuBtn(eng::Node* button);
    void ccButtonEventWithCopy(eng::Node* button);
    void ccAlertButtonWithIndexLoginScene(eng::Ref* alert);

    // The partner logon with the account name the partner's service handed back.
    void logon360(const std::string& accountName);
    // The visitor logon: the device's identity is the account.
    void startButtonCallLogin();

    void keyBackClicked() override;
    void keyMenuClicked() override {}

    // The animation's state, for the screen's own checks.
    const std::vector<CMD_BezierData>& getPaths() const { return paths_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getShadows() const { return shadows_; }
    const eng::Rect& getShadowArea() const { return shadowArea_; }
    int getSpawnPhase() const { return spawnPhase_; }
    float getSpawnInterval() const { return spawnInterval_; }
    CParseLayer* getLayoutLayer() const { return layoutLayer_; }
    bool isPartnerLogin() const { return partnerLogin_; }
    // Which path a random number picks.
    static size_t pathIndexFor(uint32_t random) { return random % kPathCount; }

private:
    CNewLoginScenLayer();
    ~CNewLoginScenLayer() override;

    void bezierPostionInit();
    void placeBackground();
    void placeLayout();
    void chooseLoginButtons();
    void addBubbles();
    void fishUpdata(float dt);
    void fishAction(const std::string& sheet, int rows, int columns);
    void removeFishSp(eng::Node* sprite);
    void fishUpdataShadow(float dt);
    void sendVisitorLogon(const std::string& identity);
    void showWaitingLater();
    void showSocketTrouble();
    std::string loginString(const std::string& key) const;

    CParseLayer* layoutLayer_ = nullptr;  // a child
    bool partnerLogin_ = false;
    std::vector<CMD_BezierData> paths_;
    std::vector<eng::RefPtr<eng::Sprite>> shadows_;
    eng::Rect shadowArea_;
    int spawnPhase_ = 0;
    int spawnCounter_ = 0;
    float spawnInterval_ = 0.5f;
    std::minstd_rand random_;
};
