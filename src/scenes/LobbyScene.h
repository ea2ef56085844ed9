#pragma once

// The lobby: the screen between logon and a game room.
class LobbyScene {
public:
    // What a closed login-server connection means to the lobby.
    enum LobbyChange {
        LobbyChangeExit = 0,       // the Java side left the lobby
        LobbyChangeEnterRoom = 1,  // the lobby decided to enter a room
        LobbyChangeNone = 2,       // after every lobby construction
    };
    static int getLobbyChange() { return m_eLobbyChange; }
    static void setLobbyChange(int change);

private:
    static void resetLobbyChange() { m_eLobbyChange = LobbyChangeNone; }

    static int m_eLobbyChange;
};
