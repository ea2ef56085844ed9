#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "protocol/FrameListeners.h"
#include "scenes/CSingClass.h"

class CParseLayer;
class CRollingSubtitle;
class CSpriteButton;
class CSpriteImage;
class CSpriteLabel;
class LayerEx;
struct tagDateTime;
struct tagRoomLimit;

namespace eng {
class Dictionary;
class Sprite;
class Texture2D;
}  // namespace eng

// The lobby: the screen between logon and a game room. It shows the player's
// head, VIP sign, name, game id, gold and tickets, a row of room cards, a
// rolling notice fed by system messages and the buttons that open the other
// lobby screens. A card whose limits the gold fits closes the login
// connection, and that close hands over to the room loading layer. Reached
// from a room, it logs on again by itself.
class LobbyScene : public eng::Layer,
                   public CSystemMessageInterface,
                   public CUserKickInterface,
                   public CIndividualInterface,
                   public eng::TableViewDataSource,
                   public eng::TableViewDelegate,
                   public CRegistLogonInterface {
public:
    // What a closed login-server connection means to the lobby.
    enum LobbyChange {
        LobbyChangeExit = 0,       // the Java side left the lobby
        LobbyChangeEnterRoom = 1,  // the lobby decided to enter a room
        LobbyChangeNone = 2,       // after every lobby construction
    };

    static constexpr const char* kLayoutFile = "Json/Lobby_New.json";
    static constexpr const char* kCardFile = "Lobby/lobbyGameRoom.json";
    static constexpr const char* kCardPicture = "Lobby/lobbySelect1.png";
    static constexpr const char* kPromptFile = "LayerGameRoom/LayerGameRoomStrings.xml";
    static constexpr const char* kLobbyStrings = "Lobby/strings.xml";
    static constexpr const char* kHaloPattern = "headAction/UIEffect_027_%02d.png";
    static constexpr const char* kDisconnectReason = "Disconnection";
    // Shown when the chosen room's loading layer cannot be made.
    static constexpr const char* kRoomLoadingFailedText = "房间资源加载失败，请稍后再试";
    static constexpr int kLoadingTouchPriority = -137;
    static constexpr int kButtonPriority = -128;
    static constexpr int kRoomAreaPriority = -118;
    static constexpr int kMatchCardsFrom = 3;  // cards from this index on are match rooms

    static LobbyScene* lobbyScene();

    static int getLobbyChange() { return m_eLobbyChange; }
    static void setLobbyChange(int change);

    // ---- Room entry (process-wide) --------------------------------------------
    // The room of that name when the gold fits its limits; else the shop's
    // prompt (too little) or an alert (too much), with the given texts.
    static void tryToEnterGame(const std::string& name, const std::string& lowerPrompt,
                               const std::string& higherPrompt);
    // The match room of that name when the gold reaches its minimum; else the shop's prompt.
    static void tryToEnterMatch(const std::string& name, const std::string& prompt);
    // Makes the room of the current kind and that name the current room and
    // closes the login connection; the close leads on to the loading layer.
    static void enterGameRoom(const std::string& name);
    static void enterGameRoomByServerID(uint16_t serverId);
    // The room with the highest minimum that the gold fits (a room without a
    // maximum has no upper bound), made the current room; false when none fits.
    static bool getEnableEnterServerId(uint16_t& serverId);
    // Highest minimum score first.
    static bool roomLimitCompare(const tagRoomLimit& a, const tagRoomLimit& b);
    // The VIP sign shows for a member whose membership ends after today.
    static bool isVipShown(uint8_t memberOrder, const tagDateTime& expiry);

    // The visitor logon with the account as the identity (the lobby reached from a room).
    void accountLogon(const std::string& account);
    // The partner's account name when the last logon went through the partner, else the device's.
    static std::string logonAccount();

    // ---- Listeners --------------------------------------------------------------
    void onSocketSubGPLogonOrRegistSuc(const void* data, uint16_t size) override;
    void onSocketSubGPLogonOrRegistFail(const void* data, uint16_t size) override;
    void onSocketSubGPRoomListFin(const void*, uint16_t) override {}
    void OnQueryIndividual(const void* data, uint16_t size) override;
    void OnReceiveSystemMessage(const void* data, uint16_t size) override;
    void OnUserKickedNotify(const void* data, uint16_t size) override;

    // ---- Room cards ---------------------------------------------------------------
    eng::Size cellSizeForTable(eng::TableView* table) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    // ---- Notifications, buttons, alerts --------------------------------------------
    void ccNotifyWithSocketDisconnect(eng::Ref* object);
    void ccNotifyWithSocketConnectResult(eng::Ref* object);
    void ccNotifyWithChangeHead(eng::Ref* object);
    void ccNotifyWithUpdateScore(eng::Ref* object);
    void ccNotifyWithGetVIP(eng::Ref* object);
    void ccButtonEventWithMenuBtn(eng::Node* button);
    void ccAlertButtonWithMatch(eng::Ref* alert);

    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void onEnter() override;

    // ---- The screen's parts, for its own checks -----------------------------------
    CParseLayer* getLayoutLayer() const { return layoutLayer_; }
    CRollingSubtitle* getRollingNotice() const { return rollingNotice_; }
    eng::TableView* getRoomTable() const { return roomTable_; }
    const std::vector<_LobbyGameRoomButton>& getRoomButtons() const { return roomButtons_; }
    eng::Sprite* getHeadHalo() const { return halo_; }
    int getSelectedCard() const { return selectedCard_; }

private:
    LobbyScene();
    ~LobbyScene() override;
    static void resetLobbyChange() { m_eLobbyChange = LobbyChangeNone; }

    bool init() override;
    void initLobbyScene();
    void placeLayout();
    void showUserPanel();
    void setVipShown(bool shown);
    void showHead(uint16_t faceId);
    void showGold(int64_t gold);
    void setUpButtons();
    void setUpRoomList();
    void addRollingNotice();
    void runEntryPrompts();
    void registerRoomListeners();
    void leave();
    void showRoomLoadingLayer();
    void stayAfterFailedRoomLoading();
    void fillCard(eng::TableViewCell* cell, unsigned idx);
    void askToEnterMatch(unsigned idx);
    std::string prompt(const std::string& key) const;

    CParseLayer* layoutLayer_ = nullptr;         // child
    CRollingSubtitle* rollingNotice_ = nullptr;  // child of the horn bar
    CSpriteButton* headButton_ = nullptr;
    CSpriteImage* vipSign_ = nullptr;
    eng::Node* headBackground_ = nullptr;
    eng::Node* hornImage_ = nullptr;
    eng::Node* hornBar_ = nullptr;
    eng::Sprite* halo_ = nullptr;  // child of the head background
    LayerEx* roomArea_ = nullptr;
    eng::TableView* roomTable_ = nullptr;  // child
    eng::Sprite* pageArrow_ = nullptr;     // in the layout
    eng::RefPtr<eng::Texture2D> cardTexture_;
    CSpriteLabel* nameLabel_ = nullptr;
    CSpriteLabel* idLabel_ = nullptr;
    CSpriteLabel* goldLabel_ = nullptr;
    CSpriteLabel* phoneLabel_ = nullptr;
    eng::RefPtr<eng::Dictionary> promptStrings_;
    int selectedCard_ = 0;
    std::vector<_LobbyGameRoomButton> roomButtons_;

    static int m_eLobbyChange;
};
