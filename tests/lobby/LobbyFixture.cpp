/*
 * Gives the lobby tests a loopback server, a hand-packed room list and helpers that drive a real
 * LobbyScene. SetUp points the project at the peer's port, fills the session and starts recording
 * router requests in routes. makeLobby then connects if asked, creates the scene and makes it the
 * root layer, after which widget, labelText and tap work on its layout. The peer reads its sockets
 * only inside received(), so a test has to poll it while stepping frames.
 */
#include "LobbyFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "net/DataType.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/Ucs2Text.h"
#include "support/FrameLoop.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteLabel.h"

namespace lobbytest {

// sin_port stays 0, so the system picks a free port and getsockname reads it back. On any failure
// port_ stays 0, which SetUp asserts against.
SilentPeer::SilentPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    // Non-blocking, so the accept loop in received() ends when no connection waits instead of
    // hanging the test.
    fcntl(listener_, F_SETFL, O_NONBLOCK);
    port_ = ntohs(address.sin_port);
}

SilentPeer::~SilentPeer() {
    for (int connection : connections_) close(connection);
    if (listener_ >= 0) close(listener_);
}

// Returns a running total that is never reset, so tests compare against sums such as 12 + 78.
size_t SilentPeer::received() {
    if (listener_ < 0) return received_;
    for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0;) {
        fcntl(connection, F_SETFL, O_NONBLOCK);
        connections_.push_back(connection);
    }
    char buffer[4096];
    // recv gives 0 once the other side has closed and -1 when nothing waits; both end the inner
    // loop. Descriptors stay open until the destructor.
    for (int connection : connections_)
        for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0;)
            received_ += static_cast<size_t>(n);
    return received_;
}

// The last two numbers are the minimum and maximum gold, a maximum of 0 meaning no limit. Tests
// rely on the order: the first card's room comes first and the match room last.
std::vector<Room> packRooms() {
    return {{101, 601, "百炮房", 0, 2000000},
            {102, 601, "千炮房", 100000, 50000000},
            {103, 601, "万炮房", 1000000, 0},
            {201, 602, "初级比赛房", 20000, 0}};
}

void LobbyTest::SetUp() {
    EngineTest::SetUp();
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    eng::Director::getInstance()->setFrameSize({1024, 640});
    CAutoScreen::SetSceneResolute(1024, 640);
    ASSERT_NE(peer.port(), 0);
    GetProject()->setLogonServer("127.0.0.1", peer.port());
    GetFrameManager()->setRootScene(eng::Scene::create());
    // Marks the newbie guide as seen, so its request does not turn up in routes; tests about the
    // guide set this back to 0.
    eng::UserDefault::getInstance().setIntegerForKey("NewbieGuideFlag", 1);

    CGameData* session = CGameData::getInstance();
    session->setNickName(toUcs2<32>("渔夫小明"));
    session->setGameId(12345);
    session->setFaceId(3);
    session->setScore(200000);
    session->getPropertyManager().SetPropertyCount(1, 7);
    listRooms(packRooms());

    eng::NotificationCenter::getInstance().addObserver(
        this,
        [this](eng::Ref* object) {
            auto* request = static_cast<CNotify*>(object);
            routes.emplace_back(request->getText(0), request->getText(1));
        },
        "ccNd_LayerNotify");
}

// The observer captures this and must go before the fixture does. The lobby is released while the
// engine is still up.
void LobbyTest::TearDown() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    lobby = nullptr;
    EngineTest::TearDown();
}

// Builds an 8-byte header followed by one raw tagGameServer per room, then feeds it to the hub as
// if it had arrived on the logon connection.
void LobbyTest::listRooms(const std::vector<Room>& rooms) {
    std::vector<uint8_t> packet(8);
    for (const Room& room : rooms) {
        tagGameServer server{};
        server.wKindID = room.kindId;
        server.wServerID = room.serverId;
        server.wServerPort = room.port;
        server.lMinEnterScore = room.minimum;
        server.lMaxEnterScore = room.maximum;
        server.szServerAddr = toWireText<32>("127.0.0.1");
        server.szServerName = toWireText<32>(room.name);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&server);
        packet.insert(packet.end(), bytes, bytes + sizeof server);
    }
    // Taken after the records are appended, since the size counts the header too. The total must
    // fit in 16 bits.
    const uint16_t size = static_cast<uint16_t>(packet.size()), main = 101, sub = 101;
    std::memcpy(packet.data() + 2, &size, 2);
    std::memcpy(packet.data() + 4, &main, 2);
    std::memcpy(packet.data() + 6, &sub, 2);
    GetFrameData()->dispatchPacket(kDataTypeLogon, packet.data(), packet.size());
}

// Up once the hub has posted the connect report, so no lobby made after it hears that report.
void LobbyTest::connectHub() {
    bool reported = false;
    auto& center = eng::NotificationCenter::getInstance();
    center.addObserver(
        &reported, [&reported](eng::Ref*) { reported = true; }, "ccNd_Socket_ConnectResult");
    GetFrameData()->doConnect("127.0.0.1", peer.port());
    const bool up = fishtest::stepUntilWithin([&] {
        peer.received();
        return reported && GetFrameData()->getSocketConnect();
    });
    // Removed before the assertion, which returns on failure: the observer refers to a local
    // variable.
    center.removeAllObservers(&reported);
    ASSERT_TRUE(up);
}

LobbyScene* LobbyTest::makeLobby(bool connected) {
    if (connected && !GetFrameData()->getSocketConnect()) connectHub();
    lobby = LobbyScene::lobbyScene();
    if (!lobby) return nullptr;
    GetFrameManager()->setRootLayer(lobby.get());
    step(0);
    return lobby.get();
}

// Runs one frame of no time, then whole 1/60 s frames. The small tolerance keeps rounding from
// adding a frame: 0.15 s gives nine.
void LobbyTest::step(float seconds) {
    const float dt = 1.0f / 60;
    eng::Director* director = eng::Director::getInstance();
    director->step(0);
    for (float t = 0; t < seconds - 1e-4f; t += dt) director->step(dt);
}

eng::Node* LobbyTest::widget(const std::string& name) const {
    return lobby && lobby->getLayoutLayer() ? lobby->getLayoutLayer()->getNodeWithName(name) : nullptr;
}

// A missing label yields a text holding its name, so a comparison fails readably instead of
// crashing.
std::string LobbyTest::labelText(const std::string& name) const {
    auto* label = dynamic_cast<CSpriteLabel*>(widget(name));
    return label ? label->getString() : "<no label " + name + ">";
}

void LobbyTest::tap(const std::string& name) {
    eng::Node* node = widget(name);
    ASSERT_NE(node, nullptr) << name;
    const eng::Vec2 centre = node->convertToWorldSpace(
        eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(1, centre);
    touches->touchEnded(1, centre);
}

// The day count is widened to 64 bits before the multiplication, so large offsets do not overflow
// an int.
CalendarDate LobbyTest::dayFromToday(int days) {
    return calendarDateAt(eng::Clock::nowSeconds() + int64_t{days} * 86400);
}

tagDateTime LobbyTest::wireDate(const CalendarDate& date) {
    tagDateTime time{};
    time.wYear = static_cast<uint16_t>(date.year);
    time.wMonth = static_cast<uint16_t>(date.month);
    time.wDay = static_cast<uint16_t>(date.day);
    return time;
}

}  // namespace lobbytest
