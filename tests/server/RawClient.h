#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fishtest {

// A blocking loopback client with its own framing (scrambles with the send
// table, unscrambles with the receive table), independent of the server's codec.
class RawClient {
public:
    struct Reply {
        uint16_t main = 0;
        uint16_t sub = 0;
        std::vector<uint8_t> payload;
    };
    enum class ReadState { Packet, Timeout, Closed, BadCheckCode };

    RawClient() = default;
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connect(uint16_t port);
    void close();
    bool send(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload);
    bool sendRaw(const std::vector<uint8_t>& bytes);
    // Reads the next packet within `timeout`; connection checks are answered and skipped.
    ReadState read(Reply& out, std::chrono::milliseconds timeout = std::chrono::milliseconds{3000});
    // Reads until a packet with these commands arrives (others are kept in `seen`).
    std::optional<Reply> waitFor(uint16_t main, uint16_t sub,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds{3000});
    // True once the server has closed the connection (reads until EOF or timeout).
    bool waitClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds{3000});
    size_t bytesReceived() const { return bytesReceived_; }
    std::vector<Reply> seen;

private:
    bool fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::vector<uint8_t> in_;
    bool closed_ = false;
    size_t bytesReceived_ = 0;
};

std::vector<uint8_t> framePacket(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload);

}  // namespace fishtest
