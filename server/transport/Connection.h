#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "server/transport/EventLoop.h"
#include "server/transport/FaultKnobs.h"
#include "server/transport/PacketCodec.h"

namespace fishserver {

// One accepted TCP connection on the event loop: bounded input (the decoder's
// 16 KiB) and bounded output (kOutputCapacity; a peer that does not read is
// dropped). A connection that sends anything the decoder rejects is closed.
class Connection {
public:
    using Id = uint64_t;
    static constexpr size_t kOutputCapacity = 1 << 20;

    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void onPacket(Connection& connection, const Packet& packet) = 0;
        // Called once, after the socket is closed; the handler may destroy the
        // connection only later (for example through EventLoop::post).
        virtual void onClosed(Connection& connection) = 0;
    };

    Connection(EventLoop& loop, int fd, Id id, Handler& handler, std::string serverName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool start();
    void send(uint16_t main, uint16_t sub, std::span<const uint8_t> payload);
    // Closes once everything queued (including delayed packets) is written.
    void closeAfterFlush();
    void close(const char* reason);

    bool isOpen() const { return fd_ >= 0; }
    Id id() const { return id_; }
    const std::string& serverName() const { return serverName_; }
    void setFaults(const FaultKnobs& faults) { faults_ = faults; }
    const FaultKnobs& faults() const { return faults_; }
    void setDumpPackets(bool dump) { dumpPackets_ = dump; }
    uint32_t packetsSent() const { return packetsSent_; }
    uint32_t packetsReceived() const { return packetsReceived_; }
    // Bytes the output buffer holds, the part already written included.
    size_t outputHeld() const { return out_.size(); }

private:
    void onEvents(uint32_t events);
    void readAvailable();
    void writePending();
    void enqueue(std::vector<uint8_t> bytes, bool closeAfter);
    void updateInterest();
    void maybeFinishClose();

    EventLoop& loop_;
    int fd_;
    Id id_;
    Handler& handler_;
    std::string serverName_;
    PacketDecoder decoder_;
    std::vector<uint8_t> out_;
    size_t outOffset_ = 0;
    bool wantWrite_ = false;
    bool closeWhenFlushed_ = false;
    std::set<EventLoop::TimerId> delayed_;
    FaultKnobs faults_;
    bool dumpPackets_ = false;
    uint32_t packetsSent_ = 0;
    uint32_t packetsReceived_ = 0;
};

}  // namespace fishserver
