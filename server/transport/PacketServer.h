#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/transport/Connection.h"
#include "server/transport/EventLoop.h"
#include "server/transport/FaultKnobs.h"

namespace fishserver {

// A listening TCP socket and its connections on the shared loop. Handles the
// connection messages (main 0) itself — the periodic connection check and its
// answers, the compilation packet — and hands every other packet to its service.
class PacketServer : public Connection::Handler {
public:
    class Service {
    public:
        virtual ~Service() = default;
        virtual void onPacket(Connection& connection, const Packet& packet) = 0;
        virtual void onDisconnected(Connection& /*connection*/) {}
    };

    struct Counters {
        uint64_t accepted = 0;
        uint64_t refused = 0;
        uint64_t checksSent = 0;
        uint64_t checksAnswered = 0;
    };

    PacketServer(EventLoop& loop, std::string name, Service& service);
    ~PacketServer() override;

    // Binds host:port (port 0: chosen by the system) and starts accepting.
    bool listen(const std::string& host, uint16_t port);
    uint16_t port() const { return port_; }
    const std::string& name() const { return name_; }

    void setHeartbeat(std::chrono::milliseconds interval);
    void setDefaultFaults(const FaultKnobs& faults) { defaultFaults_ = faults; }
    const FaultKnobs& defaultFaults() const { return defaultFaults_; }
    void setDumpPackets(bool dump) { dumpPackets_ = dump; }
    void setMaxConnections(size_t max) { maxConnections_ = max; }

    // Serves an already connected socket as if it had been accepted (0 when refused).
    Connection::Id adopt(int fd);
    Connection* find(Connection::Id id);
    size_t connectionCount() const { return connections_.size(); }
    const Counters& counters() const { return counters_; }
    void closeAll();

    void onPacket(Connection& connection, const Packet& packet) override;
    void onClosed(Connection& connection) override;

private:
    void acceptPending();
    void sendChecks();

    EventLoop& loop_;
    std::string name_;
    Service& service_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    EventLoop::TimerId heartbeat_ = 0;
    FaultKnobs defaultFaults_;
    bool dumpPackets_ = false;
    size_t maxConnections_ = 4096;
    Connection::Id nextId_ = 1;
    std::map<Connection::Id, std::unique_ptr<Connection>> connections_;
    Counters counters_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fishserver
