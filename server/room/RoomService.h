#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "server/ServerConfig.h"
#include "server/login/Catalogue.h"
#include "server/room/GameTable.h"
#include "server/room/TraceLibrary.h"
#include "server/storage/AccountStore.h"
#include "server/transport/PacketServer.h"

namespace fishserver {

// A player's ledger as the room last saw it.
struct LedgerEntry {
    uint32_t userId = 0;
    uint16_t serverId = 0;
    int table = -1;
    int chair = -1;
    bool seated = false;  // false once he has left the table (the ledger is final)
    Ledger ledger;
};

// One room server: the room logon, seating at tables, the frame messages, and
// the fishing game at each table (fish schedule, shots, catches, bots).
class RoomService : public PacketServer::Service, public TableListener {
public:
    RoomService(EventLoop& loop, const ServerConfig& config, const RoomConfig& room, AccountStore& accounts,
                const TraceLibrary& paths);
    ~RoomService() override;

    bool listen();
    uint16_t port() const { return server_.port(); }
    const RoomConfig& room() const { return room_; }
    PacketServer& server() { return server_; }
    // Removes the user from this room (closing the connection); true when the user was here.
    bool kick(uint32_t userId);
    size_t seatedCount() const;
    const GameTable& table(uint16_t id) const { return *tables_.at(id); }
    // Changes the table's scene now, whatever its scene clock says (tests, demonstrations).
    void switchScene(uint16_t table);
    // Every human who sat at a table of this room, by user id: his gold and what moved it.
    const std::map<uint32_t, LedgerEntry>& ledgers() const { return ledgers_; }
    // Whether a ledger changed since the last call.
    bool takeLedgerChange();

    void onPacket(Connection& connection, const Packet& packet) override;
    void onDisconnected(Connection& connection) override;

    void deliver(uint16_t table, uint16_t chair, uint16_t sub, const std::vector<uint8_t>& record) override;
    void goldChanged(const SeatPlayer& player) override;
    void prizeChanged(const SeatPlayer& player) override;
    void shotCharged(const SeatPlayer& player) override;
    void fishCaught(const SeatPlayer& player) override;

private:
    struct Session {
        uint32_t userId = 0;
        int table = -1;
        int chair = -1;
        uint32_t shots = 0;  // not yet counted into the lobby's tasks
        uint32_t catches = 0;
        bool finishSent = false;  // the logon-finished reply went out
        bool roomTasksLoaded = false;
        std::vector<TaskStatusRow> roomTasks;  // this room's tasks, counted live
    };

    void onLogon(Connection& c, ByteReader& r);
    bool refuseLogon(Connection& c, const Account& account);
    // Removes a connection's session at once and tells it why before it closes.
    void evict(Connection& c);
    // Match rooms: the user waits without a table for the round's countdown to end.
    void enrol(Connection& c, Session& s, const Account& account);
    void leaveEnrolment(Connection::Id id);
    void noticeEnrolment();
    void startRound();
    void sendRoomConfiguration(Connection& c);
    int chooseTable(int except) const;
    void seat(Connection::Id id);
    void sitAt(Session& s, const Account& account, uint16_t table);
    // The account at a chair, with its prize tickets (property 1) from the backpack.
    SeatPlayer playerOf(const Account& account);
    // The end of the account's membership as the login server gives it (no date for a non-member).
    DateTime memberExpiry(const Account& account) const;
    void sendTableUsers(Connection& c, uint16_t table);
    void announceArrival(uint16_t table, uint16_t chair);
    void leaveTable(Session& s, uint8_t status);
    void fillBots(uint16_t table);
    void removeBots(uint16_t table);
    void onUserMessage(Connection& c, Session& s, uint16_t sub, ByteReader& r);
    void onStandUp(Connection& c, Session& s);
    void onChairUsers(Connection& c, ByteReader& r);
    void onUserInfo(Connection& c, ByteReader& r);
    void onChangeTable(Connection& c, Session& s);
    void onGameOption(Connection& c, Session& s);
    void onUseProperty(Connection& c, Session& s, ByteReader& r);
    void onRoomTasks(Connection& c, Session& s);
    void onTakeRoomTaskAward(Connection& c, Session& s, ByteReader& r);
    void flushTaskProgress(Session& s);
    void noteLedger(const SeatPlayer& player, bool seated);
    void loadRoomTasks(Session& s);
    void advanceRoomTasks(Session& s, TaskGoal goal);
    void scheduleFish();
    void tickTables();
    Connection* connectionOf(uint32_t userId);
    Session* sessionOf(uint32_t userId);
    int64_t nowMs() const;

    EventLoop& loop_;
    const ServerConfig& config_;
    RoomConfig room_;
    AccountStore& accounts_;
    PacketServer server_;
    std::vector<std::unique_ptr<GameTable>> tables_;
    std::vector<TaskInfo> tasks_;
    std::map<Connection::Id, Session> sessions_;
    std::map<uint32_t, Connection::Id> byUser_;
    EventLoop::TimerId fishTimer_ = 0;
    EventLoop::TimerId tickTimer_ = 0;
    int64_t nextBotShotMs_ = 0;
    std::vector<Connection::Id> enrolled_;  // waiting for the next round, in order of enrolment
    int64_t roundStartsAtMs_ = 0;
    EventLoop::TimerId roundTimer_ = 0;
    EventLoop::TimerId enrolmentTimer_ = 0;
    std::map<uint32_t, LedgerEntry> ledgers_;
    bool ledgerChanged_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fishserver
