#include "server/transport/Connection.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "server/transport/PacketDescriber.h"
#include "server/transport/ServerLog.h"

namespace fishserver {

Connection::Connection(EventLoop& loop, int fd, Id id, Handler& handler, std::string serverName)
    : loop_(loop), fd_(fd), id_(id), handler_(handler), serverName_(std::move(serverName)) {}

Connection::~Connection() {
    for (EventLoop::TimerId timer : delayed_) loop_.cancel(timer);
    if (fd_ >= 0) {
        loop_.unwatch(fd_);
        ::close(fd_);
    }
}

bool Connection::start() {
    return loop_.watch(fd_, EPOLLIN | EPOLLRDHUP, [this](uint32_t events) { onEvents(events); });
}

void Connection::send(uint16_t main, uint16_t sub, std::span<const uint8_t> payload) {
    if (!isOpen() || closeWhenFlushed_ || faults_.silent) return;
    const uint32_t number = ++packetsSent_;
    if (faults_.shortRecordAt == number) payload = payload.first(payload.size() / 2);
    if (dumpPackets_) ServerLog::info("%s", describePacket(serverName_, "send", main, sub, payload).c_str());
    std::vector<uint8_t> bytes = encodePacket(main, sub, payload);
    bool closeAfter = faults_.closeAfterPackets == number;
    if (faults_.badCheckCodeAt == number) bytes[1] = static_cast<uint8_t>(bytes[1] ^ 0x5A);
    if (faults_.closeMidPacket == number) {
        bytes.resize(bytes.size() / 2);
        closeAfter = true;
    }
    if (faults_.delayMs == 0) {
        enqueue(std::move(bytes), closeAfter);
        return;
    }
    if (closeAfter) closeWhenFlushed_ = true;
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    auto timer = std::make_shared<EventLoop::TimerId>(0);
    *timer = loop_.after(std::chrono::milliseconds{faults_.delayMs}, [this, shared, timer] {
        delayed_.erase(*timer);
        enqueue(std::move(*shared), false);
        maybeFinishClose();
    });
    delayed_.insert(*timer);
}

void Connection::enqueue(std::vector<uint8_t> bytes, bool closeAfter) {
    if (!isOpen()) return;
    if (out_.size() - outOffset_ + bytes.size() > kOutputCapacity) {
        close("peer does not read its replies");
        return;
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    if (closeAfter) closeWhenFlushed_ = true;
    writePending();
}

void Connection::closeAfterFlush() {
    closeWhenFlushed_ = true;
    maybeFinishClose();
}

void Connection::maybeFinishClose() {
    if (isOpen() && closeWhenFlushed_ && delayed_.empty() && outOffset_ >= out_.size()) {
        close("closed by the server");
    }
}

void Connection::close(const char* reason) {
    if (!isOpen()) return;
    ServerLog::debug("%s: connection %llu closed: %s", serverName_.c_str(),
                     static_cast<unsigned long long>(id_), reason);
    for (EventLoop::TimerId timer : delayed_) loop_.cancel(timer);
    delayed_.clear();
    loop_.unwatch(fd_);
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
    handler_.onClosed(*this);
}

void Connection::onEvents(uint32_t events) {
    if (events & EPOLLOUT) writePending();
    if (isOpen() && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) readAvailable();
}

void Connection::readAvailable() {
    uint8_t chunk[kInputCapacity];
    const size_t room = kInputCapacity - decoder_.buffered();
    const ssize_t n = ::recv(fd_, chunk, room, 0);
    if (n == 0) {
        close("peer closed");
        return;
    }
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) close("receive error");
        return;
    }
    decoder_.feed(std::span<const uint8_t>(chunk, static_cast<size_t>(n)));
    Packet packet;
    while (isOpen() && decoder_.next(packet)) {
        ++packetsReceived_;
        if (dumpPackets_) {
            ServerLog::info(
                "%s", describePacket(serverName_, "recv", packet.main, packet.sub, packet.payload).c_str());
        }
        handler_.onPacket(*this, packet);
    }
    if (isOpen() && decoder_.failed()) {
        ServerLog::warning("%s: dropping connection %llu: %s", serverName_.c_str(),
                           static_cast<unsigned long long>(id_), decoderErrorName(decoder_.error()));
        close(decoderErrorName(decoder_.error()));
    }
}

void Connection::writePending() {
    while (isOpen() && outOffset_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + outOffset_, out_.size() - outOffset_, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            close("send error");
            return;
        }
        outOffset_ += static_cast<size_t>(n);
    }
    if (!isOpen()) return;
    if (outOffset_ >= out_.size()) {
        out_.clear();
        outOffset_ = 0;
    } else if (outOffset_ >= out_.size() / 2) {
        // A peer that always keeps a little unread would otherwise grow the buffer forever.
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(outOffset_));
        outOffset_ = 0;
    }
    updateInterest();
    maybeFinishClose();
}

void Connection::updateInterest() {
    const bool want = outOffset_ < out_.size();
    if (want == wantWrite_) return;
    wantWrite_ = want;
    loop_.modify(fd_, EPOLLIN | EPOLLRDHUP | (want ? EPOLLOUT : 0u));
}

}  // namespace fishserver
