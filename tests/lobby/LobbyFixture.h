#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "lobby/CalendarDate.h"
#include "lobby/LobbyScene.h"
#include "protocol/CFrameManager.h"
#include "protocol/SharedRecords.h"
#include "support/EngineTest.h"

namespace lobbytest {

// A login server that accepts and counts what it is sent, never answering.
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    uint16_t port() const { return port_; }
    // Bytes received so far on every connection (accepting those waiting).
    size_t received();

private:
    int listener_ = -1;
    std::vector<int> connections_;
    uint16_t port_ = 0;
    size_t received_ = 0;
};

// One room of the server list.
struct Room {
    uint16_t serverId;
    uint16_t kindId;
    std::string name;
    int64_t minimum;
    int64_t maximum;
    uint16_t port = 9000;
};

// The four rooms of the card file, as the game (601) and match (602) kinds of the pack.
std::vector<Room> packRooms();

// The asset pack, a 1024 x 640 screen, a root scene, a login server that never
// answers and a session filled by hand; the lobby built on demand.
class LobbyTest : public fishtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hub's list of rooms, as the login server sends it.
    void listRooms(const std::vector<Room>& rooms);
    // Opens the login connection (the lobby then follows the login scene).
    void connectHub();
    // A new lobby as the root layer; connected first unless told otherwise.
    LobbyScene* makeLobby(bool connected = true);
    void step(float seconds);
    void tap(const std::string& widget);
    eng::Node* widget(const std::string& name) const;
    std::string labelText(const std::string& name) const;
    const std::vector<CAlertRequest>& alerts() const { return GetFrameManager()->getAlertRequests(); }
    // The router requests (first and second text) posted since the last clear.
    std::vector<std::pair<std::string, std::string>> routes;

    static CalendarDate dayFromToday(int days);
    static tagDateTime wireDate(const CalendarDate& date);

    SilentPeer peer;
    eng::RefPtr<LobbyScene> lobby;
};

}  // namespace lobbytest
