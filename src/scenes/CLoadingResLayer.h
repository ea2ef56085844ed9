#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/ext/LayerEx.h"

class CSpriteLabel;
class LabelAtlasEx;

namespace eng {
class Dictionary;
class LayerColor;
class ProgressTimer;
class Sprite;
class Texture2D;
}  // namespace eng

// The screen between the lobby and a fishing room: it preloads the room's
// pictures behind a progress bar and rotating tips, then connects to the room
// server and logs on. It stays until the room's first game status opens the
// room; every failure on the way leads back to the lobby. In a match room it
// also shows the seconds until the start and the players enrolled.
//
// The lobby makes it with create(), gives it its touch priority and lobby-change
// value, calls resources() and makes it the frame manager's root layer.
class CLoadingResLayer : public LayerEx {
public:
    static constexpr const char* kTipsFile = "LayerLoad/loadingResourceStr.xml";
    static constexpr const char* kLoadingAnimation = "Animation loading";
    static constexpr int kProgressTag = 3;
    static constexpr float kTipSeconds = 4;
    static constexpr float kLogonTimeoutSeconds = 200;
    static constexpr float kToLobbySeconds = 2;
    // Null when the current room has no entry in the tips file: no layer exists
    // then, and the lobby keeps the player with an alert.
    static CLoadingResLayer* create();

    bool init() override;
    // Starts loading the room's pictures (once); returns how many there are. A
    // room without pictures connects at once.
    int resources();
    // One picture finished; one that failed to load (null) counts as finished.
    void overLoadingCallBack(eng::Texture2D* texture);
    // Connects to the chosen room and logs on (once), with the logon time-out armed.
    void enterRoom();
    void changeGameInstruction(float dt);
    void logonGameRoomTimeout(float dt);

    void ccNotifyWithSocketConnectResult(eng::Ref* object);
    void ccNotifyWithSocketDisconnect(eng::Ref* object);
    void ccNotifyWithUserReqFail(eng::Ref* object);
    void ccNotifyWithRoomEnterFailure(eng::Ref* object);
    void ccNotifyWithGROnline(eng::Ref* object);
    void ccNotifyWithSocketCloseLink(eng::Ref* object);
    void ccAlertButtonWithSocketDisc(eng::Ref* alert);
    void ToLobby(float dt);

    void keyBackClicked() override;
    void keyMenuClicked() override {}
    // Leaving the screen for good: a picture that finishes later changes nothing.
    // The pictures of the screen it replaced (and of those before) leave the cache:
    // nothing holds them any more. The room's own are still being read, or are held
    // by their answers on the way.
    void onEnter() override;
    void cleanup() override;

    // What the lobby's room-entry decision was (the lobby sets 1); kept for the lobby.
    void setLobbyChange(int change) { lobbyChange_ = change; }
    int getLobbyChange() const { return lobbyChange_; }

    // The screen's state, for its own checks.
    int32_t getLoadedCount() const { return loadedCount_; }
    int32_t getResourceCount() const { return resourceCount_; }
    const std::vector<std::string>& getPictures() const { return pictures_; }
    const std::vector<std::string>& getInstructions() const { return instructions_; }
    bool isMatchRoom() const;
    bool hasEnteredRoom() const { return entered_; }
    eng::Sprite* getBackground() const { return background_; }
    eng::Sprite* getProgressBackground() const { return progressBackground_; }
    eng::ProgressTimer* getProgressTimer() const { return progress_; }
    eng::Sprite* getProgressPicture() const { return progressPicture_; }
    eng::Sprite* getTitle() const { return title_; }
    eng::Sprite* getLoadingAnimation() const { return loadingAnimation_; }
    eng::Sprite* getStar() const { return star_; }
    CSpriteLabel* getTipLabel() const { return tipLabel_; }
    eng::LayerColor* getTipBacking() const { return tipBacking_; }
    eng::Sprite* getStartTimePicture() const { return startTimePicture_; }
    LabelAtlasEx* getStartTimeDigits() const { return startTimeDigits_; }
    eng::Sprite* getSecondsPicture() const { return secondsPicture_; }
    eng::Sprite* getEnrolPicture() const { return enrolPicture_; }
    LabelAtlasEx* getEnrolDigits() const { return enrolDigits_; }
    eng::Sprite* getPersonsPicture() const { return personsPicture_; }

private:
    CLoadingResLayer();
    ~CLoadingResLayer() override;

    bool readRoomEntry();
    void readInstructions();
    void placeBackground();
    void placeProgressBar();
    void placeTitle();
    void placeStar();
    void placeTipLabel();
    void showRandomTip();
    void fitTipBacking();
    void finishLoading();
    void buildMatchLine();
    void placeMatchDigits();
    void connectAndLogon();
    void armLogonTimeout();
    void stopForFailure();
    void showFailureAlert(const char* key);
    // Closes a room link still open (without a close report), then asks for the lobby.
    void leaveForLobby(bool dropTextures);

    int32_t loadedCount_ = 0;
    int32_t resourceCount_ = 0;
    bool loadingStarted_ = false;
    bool entered_ = false;
    bool failureAlertShown_ = false;
    int lobbyChange_ = 0;
    eng::RefPtr<eng::Dictionary> tips_;
    std::vector<std::string> pictures_;
    std::vector<std::string> instructions_;
    // Picture callbacks hold it weakly: gone with the screen, they do nothing.
    std::shared_ptr<int> loadingToken_ = std::make_shared<int>(0);
    std::minstd_rand random_;

    // Children of this layer.
    eng::Sprite* background_ = nullptr;
    eng::Sprite* progressBackground_ = nullptr;
    eng::ProgressTimer* progress_ = nullptr;
    eng::Sprite* progressPicture_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::Sprite* loadingAnimation_ = nullptr;
    eng::Sprite* star_ = nullptr;
    CSpriteLabel* tipLabel_ = nullptr;
    eng::LayerColor* tipBacking_ = nullptr;
    eng::Sprite* startTimePicture_ = nullptr;
    LabelAtlasEx* startTimeDigits_ = nullptr;
    eng::Sprite* secondsPicture_ = nullptr;
    eng::Sprite* enrolPicture_ = nullptr;
    LabelAtlasEx* enrolDigits_ = nullptr;
    eng::Sprite* personsPicture_ = nullptr;
};
