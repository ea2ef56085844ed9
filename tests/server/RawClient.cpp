/*
 * Sends and receives framed packets over a blocking loopback socket, with one buffer for bytes not
 * yet parsed. waitFor repeats read, read takes whole packets from the buffer and calls fill when
 * it holds none, and fill does one poll and one recv. The end of the connection is remembered,
 * which lets read tell Closed from Timeout.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "wire/Commands.h"
#include "wire/ScrambleTables.h"

namespace fishtest {

// Header: flag 1, check code, little-endian size, main, sub. The sum is taken over the plain bytes
// before they are scrambled, and the first four bytes stay plain. A sum of 30 gives the check code
// 226; a sum of 0 gives 0x100, cut to 0.
std::vector<uint8_t> framePacket(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> p(8 + payload.size());
    p[4] = static_cast<uint8_t>(main);
    p[5] = static_cast<uint8_t>(main >> 8);
    p[6] = static_cast<uint8_t>(sub);
    p[7] = static_cast<uint8_t>(sub >> 8);
    std::copy(payload.begin(), payload.end(), p.begin() + 8);
    uint8_t sum = 0;
    for (size_t i = 4; i < p.size(); ++i) {
        sum = static_cast<uint8_t>(sum + p[i]);
        p[i] = wire::kSendTable[p[i]];
    }
    p[0] = 1;
    p[1] = static_cast<uint8_t>(0x100 - sum);
    p[2] = static_cast<uint8_t>(p.size());
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    return p;
}

RawClient::~RawClient() {
    close();
}

bool RawClient::connect(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

void RawClient::close() {
    if (fd_ >= 0) ::close(fd_);
    // Lets the destructor run after an explicit close without closing a descriptor twice.
    fd_ = -1;
}

bool RawClient::sendRaw(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // The kernel may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test run.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool RawClient::send(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload) {
    return sendRaw(framePacket(main, sub, payload));
}

bool RawClient::fill(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    uint8_t chunk[8192];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    bytesReceived_ += static_cast<size_t>(n);
    in_.insert(in_.end(), chunk, chunk + n);
    return true;
}

RawClient::ReadState RawClient::read(Reply& out, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered packets are served before the socket is read, so those that arrived ahead of a
        // close still reach the caller.
        while (in_.size() >= 8) {
            const size_t size = in_[2] | (in_[3] << 8);
            if (size < 8 || size > in_.size()) break;
            std::vector<uint8_t> p(in_.begin(), in_.begin() + static_cast<long>(size));
            in_.erase(in_.begin(), in_.begin() + static_cast<long>(size));
            uint8_t sum = p[1];
            for (size_t i = 4; i < size; ++i) {
                p[i] = wire::kRecvTable[p[i]];
                sum = static_cast<uint8_t>(sum + p[i]);
            }
            if (sum != 0) return ReadState::BadCheckCode;
            out.main = static_cast<uint16_t>(p[4] | (p[5] << 8));
            out.sub = static_cast<uint16_t>(p[6] | (p[7] << 8));
            out.payload.assign(p.begin() + 8, p.end());
            if (out.main == wire::kMainKernel && out.sub == wire::kSubKernelDetect) {
                send(wire::kMainKernel, wire::kSubKernelDetect, {});
                continue;
            }
            return ReadState::Packet;
        }
        if (!fill(deadline)) return closed_ ? ReadState::Closed : ReadState::Timeout;
    }
}

std::optional<RawClient::Reply> RawClient::waitFor(uint16_t main, uint16_t sub,
                                                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Reply r;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The deadline covers the whole wait: unrelated packets use up the time and don't renew
        // it.
        if (left.count() <= 0 || read(r, left) != ReadState::Packet) return std::nullopt;
        // The packet waited for is kept in `seen` too.
        seen.push_back(r);
        if (r.main == main && r.sub == sub) return r;
    }
}

bool RawClient::waitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_) {
        // Unread packets are thrown away here, so read what is needed before calling this.
        in_.clear();
        // fill returns false for a timeout as well as for a close; closed_ tells which.
        if (!fill(deadline) && !closed_) return false;
    }
    return true;
}

}  // namespace fishtest
