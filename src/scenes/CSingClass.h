#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Sprite;
}

// One room card of "Lobby/lobbyGameRoom.json".
struct _LobbyGameRoomButton {
    std::string imageBackGroud1;  // card face
    std::string imageBackGroud2;  // behind the face, carrying the animation
    std::string imageTitleBg;
    std::string imageTitle;
    std::string gameRoomName;     // the server's name of the room the card enters
    std::string imageActionName;  // the animation's frame sheet
    int32_t actionWidth = 0;      // the sheet's rows
    int32_t actionHeight = 0;     // the sheet's columns
    float imageScale = 1;
};

// Session flags that the login scene and the lobby share, for the process, and
// the animated pictures both screens make.
class CSingClass {
public:
    static CSingClass* singleClass();
    static void destroyInstance();

    // A sprite of a sheet cut into rows x columns equal frames: it shows the first
    // and plays them all row by row, 0.15 s each, endlessly with `loop`. Null when
    // the sheet does not load or has no whole frame.
    static eng::Sprite* fishGifSprite(const std::string& sheet, int rows, int columns, bool loop);
    // A sprite playing the pictures the pattern names with 1 .. count, 0.1 s each, endlessly.
    static eng::Sprite* headSpSprite(const std::string& pattern, int count);

    // The room cards of the file (RapidJSON), in order: empty unless the file is
    // an object whose "lobbyName" is a non-empty array of cards that all have
    // their six texts, none empty. A card's numbers that are missing or of the
    // wrong type read 0 (rows, columns) and 1 (scale).
    static std::vector<_LobbyGameRoomButton> lobbyGameRoomButtonJsonAnalytic(const std::string& file);
    // The same from the file's text.
    static std::vector<_LobbyGameRoomButton> lobbyGameRoomButtonsFromJson(const std::string& text);

    // Set at launch, cleared by the login scene once the lobby is reached: the
    // lobby may prompt the day's activity once per launch.
    bool dailyActivityPrompt = false;
    // The last logon went through the partner's account service.
    bool partnerLogin = false;
    std::string partnerAccountName;
    bool partnerTimerRunning = false;
    int vipLevel = 0;
    // Screen points the beginner's guide points at.
    std::vector<eng::Vec2> guidePoints;

private:
    CSingClass() = default;
};
