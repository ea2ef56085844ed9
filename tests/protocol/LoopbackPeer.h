#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace prototest {

// One received packet, unscrambled.
struct Packet {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> payload;
};

// A raw TCP peer on a loopback port chosen by the OS: accepts one client, reads
// its packets through the same framing and writes packets to it.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t port() const { return port_; }
    bool accept(int timeoutMs);
    // The next whole packet, waiting at most timeoutMs.
    std::optional<Packet> readPacket(int timeoutMs);
    // True when nothing arrives within timeoutMs.
    bool quiet(int timeoutMs);
    bool send(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload);
    void closeClient();

private:
    bool fill(int timeoutMs);

    int listener_ = -1;
    int client_ = -1;
    uint16_t port_ = 0;
    std::vector<uint8_t> pending_;
};

}  // namespace prototest
