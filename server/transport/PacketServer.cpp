/*
 * Listens on one TCP port and owns the connections it accepts. Each one reports back here: kernel
 * packets are counted and go no further, other packets and disconnects are passed to the service.
 * A closed connection stays in connections_ until a posted task erases it, so code that walks or
 * searches the map has to test isOpen(). A repeating timer can send connection checks.
 */
#include "server/transport/PacketServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "server/transport/ServerLog.h"
#include "wire/Commands.h"

namespace fishserver {

PacketServer::PacketServer(EventLoop& loop, std::string name, Service& service)
    : loop_(loop), name_(std::move(name)), service_(service) {}

PacketServer::~PacketServer() {
    *alive_ = false;
    if (heartbeat_) loop_.cancel(heartbeat_);
    // Goes before the end of the destructor because the connections hold a reference to this
    // object as their handler.
    connections_.clear();
    if (listenFd_ >= 0) {
        loop_.unwatch(listenFd_);
        ::close(listenFd_);
    }
}

bool PacketServer::listen(const std::string& host, uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Accepts numeric IPv4 addresses; a host name such as "localhost" is refused.
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        ServerLog::error("%s: bad listen address \"%s\"", name_.c_str(), host.c_str());
        return false;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 512) != 0) {
        ServerLog::error("%s: cannot listen on %s:%u (errno %d)", name_.c_str(), host.c_str(), port, errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free port, so the real one is read back.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return loop_.watch(listenFd_, EPOLLIN, [this](uint32_t) { acceptPending(); });
}

void PacketServer::setHeartbeat(std::chrono::milliseconds interval) {
    if (heartbeat_) loop_.cancel(heartbeat_);
    // 0 stands for no timer, which works because the loop numbers its timers from 1.
    heartbeat_ = 0;
    if (interval.count() > 0) heartbeat_ = loop_.every(interval, [this] { sendChecks(); });
}

void PacketServer::acceptPending() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Closed connections still waiting for their erase count towards the limit. A refused
        // socket is accepted first and then closed, so it does not stay in the backlog and keep
        // waking the loop.
        if (connections_.size() >= maxConnections_) {
            ++counters_.refused;
            ::close(fd);
            continue;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        adopt(fd);
    }
}

Connection::Id PacketServer::adopt(int fd) {
    const Connection::Id id = nextId_++;
    auto connection = std::make_unique<Connection>(loop_, fd, id, *this, name_);
    connection->setFaults(defaultFaults_);
    connection->setDumpPackets(dumpPackets_);
    // On failure the connection is destroyed here and 0 is returned; it never enters the map or
    // the accepted count.
    if (!connection->start()) return 0;
    ++counters_.accepted;
    ServerLog::debug("%s: connection %llu accepted", name_.c_str(), static_cast<unsigned long long>(id));
    connections_[id] = std::move(connection);
    return id;
}

void PacketServer::sendChecks() {
    for (auto& [id, connection] : connections_) {
        if (!connection->isOpen()) continue;
        connection->send(wire::kMainKernel, wire::kSubKernelDetect, {});
        ++counters_.checksSent;
    }
}

Connection* PacketServer::find(Connection::Id id) {
    auto it = connections_.find(id);
    return it == connections_.end() || !it->second->isOpen() ? nullptr : it->second.get();
}

void PacketServer::closeAll() {
    // Closing leads to onClosed, which posts the erase, so the map does not change during this
    // walk.
    for (auto& [id, connection] : connections_) connection->close("server stopping");
}

void PacketServer::onPacket(Connection& connection, const Packet& packet) {
    if (packet.main == wire::kMainKernel) {
        if (packet.sub == wire::kSubKernelDetect) ++counters_.checksAnswered;
        // The compilation text and the other connection messages need no answer.
        return;
    }
    service_.onPacket(connection, packet);
}

void PacketServer::onClosed(Connection& connection) {
    // The service hears first, while the connection still exists.
    service_.onDisconnected(connection);
    const Connection::Id id = connection.id();
    std::weak_ptr<bool> alive = alive_;
    // Posted because the connection's own code is still on the call stack. The task may run after
    // the server is gone, so it tests the weak pointer before touching this.
    loop_.post([this, alive, id] {
        if (alive.lock()) connections_.erase(id);
    });
}

}  // namespace fishserver
