/*
 * Gives network tests a plain TCP peer, packet builders, recording delegates and a way to run
 * frames until something happens. The peer works with blocking sockets on the calling thread, and
 * its accepts and reads poll with a deadline, so a missing client fails a test instead of hanging
 * it. Delegates store what a connection reports while the director is stepped.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/director/Director.h"
#include "net/PacketScrambler.h"
#include "net/XData.h"

namespace nettest {
namespace {

// Shared by accept, read and seesClose as the limit for a whole call.
constexpr int kWaitMillis = 3000;

bool waitReadable(int fd, int millis) {
    pollfd p{fd, POLLIN, 0};
    // poll also reports a hang-up or an error as an event, so a closed connection counts as
    // readable and the recv that follows reveals it. A time-out and a failed poll both give false.
    return ::poll(&p, 1, millis) > 0;
}

int listenOnLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// Builds the header low byte first: command 0x1234 is stored as 34 12, and the payload "abc" gives
// size 11. Bytes 0 and 1 stay zero, marking the packet as not scrambled. The size field has 16
// bits, so header and payload together must stay below 65536.
std::vector<uint8_t> plainPacket(uint16_t mainCmd, uint16_t subCmd, const std::string& payload) {
    std::vector<uint8_t> p(net::kPacketHeaderSize + payload.size(), 0);
    p[2] = static_cast<uint8_t>(p.size() & 0xFF);
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    p[4] = static_cast<uint8_t>(mainCmd & 0xFF);
    p[5] = static_cast<uint8_t>(mainCmd >> 8);
    p[6] = static_cast<uint8_t>(subCmd & 0xFF);
    p[7] = static_cast<uint8_t>(subCmd >> 8);
    std::copy(payload.begin(), payload.end(), p.begin() + net::kPacketHeaderSize);
    return p;
}

std::vector<uint8_t> scrambledPacket(uint16_t mainCmd, uint16_t subCmd, const std::string& payload) {
    std::vector<uint8_t> p = plainPacket(mainCmd, subCmd, payload);
    net::scramblePacket(p.data(), p.size());
    return p;
}

RawPeer::RawPeer() {
    // Listening starts here, so a client may connect before accept() is called; the system
    // completes the connection and keeps it waiting.
    listener_ = listenOnLoopback(port_);
}

RawPeer::~RawPeer() {
    closeClient();
    if (listener_ >= 0) ::close(listener_);
}

bool RawPeer::accept() {
    if (!waitReadable(listener_, kWaitMillis)) return false;
    client_ = ::accept(listener_, nullptr, nullptr);
    return client_ >= 0;
}

void RawPeer::send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error, where SIGPIPE would end the test process.
        const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> RawPeer::read(size_t n, size_t byteByByte) {
    std::vector<uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMillis);
    while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
        // Short waits let the loop look at the deadline again; it covers the whole call and not a
        // single read.
        if (!waitReadable(client_, 50)) continue;
        uint8_t buffer[4096];
        // Never asks for more than is still missing, so later bytes stay in the socket for the
        // next call.
        const size_t wanted = out.size() < byteByByte ? 1 : std::min(sizeof buffer, n - out.size());
        const ssize_t got = ::recv(client_, buffer, wanted, 0);
        if (got <= 0) break;
        out.insert(out.end(), buffer, buffer + got);
    }
    return out;
}

bool RawPeer::seesClose() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMillis);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(client_, 50)) continue;
        uint8_t buffer[256];
        // Data that is still buffered comes before the close, so it is read and thrown away first.
        // An orderly close (0) and a reset (-1) both count.
        if (::recv(client_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

void RawPeer::closeClient() {
    if (client_ >= 0) ::close(client_);
    // Makes a second call harmless, as when the destructor follows a close made by the test.
    client_ = -1;
}

uint16_t unusedPort() {
    uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

bool stepUntil(const std::function<bool()>& cond, int frames) {
    for (int i = 0; i < frames; ++i) {
        // A frame runs before the condition is first looked at, since reports arrive during
        // frames. The real sleep gives network threads time to work; 1500 frames of 2 ms make
        // about 3 s.
        eng::Director::getInstance()->step(1.0f / 60);
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}

void stepFrames(int n) {
    // The condition never holds, so exactly n frames run.
    stepUntil([] { return false; }, n);
}

RecordingDelegate* RecordingDelegate::create() {
    auto* delegate = new RecordingDelegate();
    // The new object's reference now belongs to the autorelease pool, so a caller that needs it
    // beyond the coming frames must hold its own.
    delegate->autorelease();
    return delegate;
}

OwningDelegate* OwningDelegate::create(bool& destroyed) {
    auto* delegate = new OwningDelegate(destroyed);
    delegate->socket.reset(CTCPSocket::create());
    delegate->socket->setSocketTarget(delegate);
    delegate->autorelease();
    return delegate;
}

OwningDelegate::~OwningDelegate() {
    // The body runs before the socket member is released, so the connection forgets this object
    // while it still exists and cannot report to it afterwards.
    socket->setSocketTarget(nullptr);
    destroyed_ = true;
}

void RecordingDelegate::SocketDelegateWithRecvData(CXData* packet) {
    // Stored as a copy and before the hook runs, so onPacket already finds the packet in the list.
    packets.push_back({packet->getType(), {packet->getData(), packet->getData() + packet->getLength()}});
    if (onPacket) onPacket();
}

}  // namespace nettest
