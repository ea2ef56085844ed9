/*
 * Plays the server for the client under test, on a plain blocking socket bound to the loopback
 * interface. The constructor opens the listener and learns its port, accept() takes one client,
 * and from then on readPacket() and send() exchange scrambled packets with it. Received bytes
 * collect in pending_ until a whole packet is there, so packets split or joined by TCP come out
 * one at a time.
 */
#include "LoopbackPeer.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/PacketScrambler.h"

namespace prototest {

LoopbackPeer::LoopbackPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener_, 4);
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    closeClient();
    if (listener_ >= 0) ::close(listener_);
}

bool LoopbackPeer::accept(int timeoutMs) {
    pollfd wait{listener_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return false;
    client_ = ::accept(listener_, nullptr, nullptr);
    return client_ >= 0;
}

bool LoopbackPeer::fill(int timeoutMs) {
    if (client_ < 0) return false;
    pollfd wait{client_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return false;
    uint8_t buffer[4096];
    ssize_t n = ::recv(client_, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    pending_.insert(pending_.end(), buffer, buffer + n);
    return true;
}

std::optional<Packet> LoopbackPeer::readPacket(int timeoutMs) {
    for (;;) {
        if (pending_.size() >= net::kPacketHeaderSize) {
            uint16_t size = 0;
            std::memcpy(&size, pending_.data() + 2, 2);
            if (size >= net::kPacketHeaderSize && pending_.size() >= size) {
                std::vector<uint8_t> bytes(pending_.begin(), pending_.begin() + size);
                pending_.erase(pending_.begin(), pending_.begin() + size);
                // Works on a copy already taken out of pending_, so a packet that fails here is
                // dropped and the next call starts at the one after it.
                if (!net::unscramblePacket(bytes.data(), bytes.size())) return std::nullopt;
                Packet packet;
                std::memcpy(&packet.main, bytes.data() + 4, 2);
                std::memcpy(&packet.sub, bytes.data() + 6, 2);
                packet.payload.assign(bytes.begin() + net::kPacketHeaderSize, bytes.end());
                return packet;
            }
        }
        // The timeout applies to each wait, so a packet arriving in pieces can take longer in
        // total.
        if (!fill(timeoutMs)) return std::nullopt;
    }
}

bool LoopbackPeer::quiet(int timeoutMs) {
    // Bytes read earlier but not yet taken as a packet count as noise too.
    return pending_.empty() && !fill(timeoutMs);
}

bool LoopbackPeer::send(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(net::kPacketHeaderSize + payload.size(), 0);
    std::memcpy(bytes.data() + 4, &main, 2);
    std::memcpy(bytes.data() + 6, &sub, 2);
    if (!payload.empty()) std::memcpy(bytes.data() + net::kPacketHeaderSize, payload.data(), payload.size());
    net::scramblePacket(bytes.data(), bytes.size());
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test run.
    return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void LoopbackPeer::closeClient() {
    if (client_ >= 0) ::close(client_);
    // Marks the socket as gone, so the destructor does not close the same descriptor again.
    client_ = -1;
}

}  // namespace prototest
