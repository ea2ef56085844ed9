#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerConfig.h"
#include "server/login/Catalogue.h"
#include "server/login/LoginRecords.h"
#include "server/storage/AccountStore.h"
#include "server/transport/ByteReader.h"
#include "server/transport/PacketServer.h"

namespace fishserver {

// The login server: the visitor logon (creates or checks an account), the lists
// that follow it, and the lobby's user services.
class LoginService : public PacketServer::Service {
public:
    struct Hooks {
        std::function<bool(uint32_t userId)> kickFromRooms;  // true when the user was in a room
        std::function<int64_t()> today;                      // days since the epoch
        std::function<int64_t()> now;                        // seconds since the epoch
    };

    LoginService(EventLoop& loop, const ServerConfig& config, AccountStore& accounts, Hooks hooks);
    ~LoginService() override;

    bool listen();
    uint16_t port() const { return server_.port(); }
    PacketServer& server() { return server_; }
    void setRooms(std::vector<RoomListing> rooms);

    void onPacket(Connection& connection, const Packet& packet) override;
    void onDisconnected(Connection& connection) override;

private:
    using Handler = void (LoginService::*)(Connection&, ByteReader&);

    // A logged-on connection and the next lobby notice it gets in turn.
    struct LobbyUser {
        uint32_t userId = 0;
        size_t nextNotice = 0;
    };

    void onLogon(Connection& c, ByteReader& r);
    // The account for this logon, created when new; nullopt after sending the failure.
    std::optional<Account> admit(Connection& c, const std::string& uin, const std::string& digest,
                                 std::string nickname);
    void applyMembership(Account& account);
    DateTime memberExpiry(const Account& account);
    // Drops the other connections logged on as this user, each with the kick notice.
    void dropEarlierLogons(Connection& c, uint32_t userId);
    void sendLists(Connection& c);
    void sendNotices(Connection& c);
    void noticeInTurn();
    void onQueryIndividual(Connection& c, ByteReader& r);
    void onModifyNickname(Connection& c, ByteReader& r);
    void onModifyFace(Connection& c, ByteReader& r);
    void onModifyIndividual(Connection& c, ByteReader& r);
    void onQueryCheckIn(Connection& c, ByteReader& r);
    void onWriteCheckIn(Connection& c, ByteReader& r);
    void onPrizeRecords(Connection& c, ByteReader& r);
    void onClaimPrize(Connection& c, ByteReader& r);
    void onSellProperty(Connection& c, ByteReader& r);
    void onSpecialOrder(Connection& c, ByteReader& r);
    void onQueryTasks(Connection& c, ByteReader& r);
    void onTakeTaskAward(Connection& c, ByteReader& r);
    void onQueryTaskAward(Connection& c, ByteReader& r);
    void onKick(Connection& c, ByteReader& r);
    void onSystemMessage(Connection& c, ByteReader& r);

    // Reads user id and digest and checks them against the store.
    std::optional<Account> authenticate(Connection& c, uint32_t userId, const std::string& digest);
    // For requests that carry only a user id: it must be the user logged on here.
    std::optional<Account> loggedOnUser(Connection& c, uint32_t userId);
    void operationFailed(Connection& c, int32_t code, const std::string& text);
    void operationDone(Connection& c, const std::string& text);
    std::string nicknameProblem(const std::string& nickname, uint32_t userId);
    uint32_t prizeTickets(uint32_t userId);
    void send(Connection& c, uint16_t sub, const std::vector<uint8_t>& record);

    EventLoop& loop_;
    const ServerConfig& config_;
    AccountStore& accounts_;
    Hooks hooks_;
    PacketServer server_;
    std::vector<RoomListing> rooms_;
    std::vector<TaskInfo> tasks_;
    std::map<Connection::Id, LobbyUser> users_;
    EventLoop::TimerId noticeTimer_ = 0;
    std::map<uint16_t, Handler> serviceHandlers_;
};

// True for 32 hexadecimal digits; stored and compared in upper case.
bool isDigest(const std::string& text);
std::string upperCase(std::string text);

}  // namespace fishserver
