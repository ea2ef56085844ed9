#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerConfig.h"
#include "server/login/LoginService.h"
#include "server/room/RoomService.h"
#include "server/room/TraceLibrary.h"
#include "server/storage/AccountStore.h"
#include "server/transport/EventLoop.h"

namespace fishserver {

// The whole process: one event loop serving the login server and every room
// server of the configuration, over one account store.
class FishServer {
public:
    explicit FishServer(ServerConfig config);
    ~FishServer();
    FishServer(const FishServer&) = delete;
    FishServer& operator=(const FishServer&) = delete;

    // Opens the store, reads the path library and binds every port; false on any failure.
    bool open();
    // Runs the loop on the calling thread until stop().
    void run();
    // open() and run() on a thread of its own (tests).
    bool start();
    // Thread-safe and async-signal-safe.
    void stop();
    void join();
    // Runs `task` on the loop's thread and waits for it; runs it at once when the loop is not running.
    void runInLoop(const std::function<void()>& task);

    uint16_t loginPort() const { return login_ ? login_->port() : 0; }
    uint16_t roomPort(size_t index) const { return rooms_.at(index)->port(); }
    size_t roomCount() const { return rooms_.size(); }
    // The ledger of a player who sat at a table of some room (where he sits now, else where he
    // sat); runs through the loop, so never on the loop's own thread.
    std::optional<LedgerEntry> ledgerOf(uint32_t userId);
    // Every ledger as the ledger file holds them, {"players":[{...},...]}; on the loop's thread.
    std::string ledgerJson() const;
    // One machine-readable line: FISHSERVER_PORTS {"login":P,"rooms":[{"serverId":S,"port":P,"name":N},...]}
    std::string portsLine() const;

    const ServerConfig& config() const { return config_; }
    EventLoop& loop() { return loop_; }
    AccountStore& accounts() { return accounts_; }
    LoginService& login() { return *login_; }
    RoomService& room(size_t index) { return *rooms_.at(index); }

private:
    bool kickFromRooms(uint32_t userId);
    // Rewrites the ledger file when a ledger changed (or always with `force`).
    void writeLedgers(bool force);

    ServerConfig config_;
    EventLoop loop_;
    AccountStore accounts_;
    TraceLibrary paths_;
    std::vector<std::unique_ptr<RoomService>> rooms_;
    std::unique_ptr<LoginService> login_;
    std::thread thread_;
    bool running_ = false;
};

}  // namespace fishserver
