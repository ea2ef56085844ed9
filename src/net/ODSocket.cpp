/*
 * Wraps the BSD calls around one descriptor: Create opens it, Connect resolves the host and joins
 * it, the send and receive calls move bytes, and Close ends it. Create must succeed before
 * Connect, and a failed Connect leaves the descriptor open for the caller to close. Failed system
 * calls leave their cause in errno.
 */
#include "net/ODSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kAddressTextSize = 25;  // "255.255.255.255" and then some, with the terminator

// A quiet socket makes recv fail with EAGAIN after a second, which lets the receive loop check its
// idle and background limits.
void setTimeouts(int fd) {
    timeval oneSecond{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &oneSecond, sizeof oneSecond);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &oneSecond, sizeof oneSecond);
}

}  // namespace

bool ODSocket::Create(int /*family*/, int /*type*/, int /*protocol*/) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd_ < 0) {
        fd_ = -1;
        return false;
    }
    setTimeouts(fd_);
    return true;
}

bool ODSocket::DnsParse(const std::string& host, std::string& address) {
    address.clear();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    // The hints admit only AF_INET, so the cast holds. The address is in network order, so its
    // bytes print left to right on any host. The text must be built before the list is freed.
    const auto* ip = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const auto* b = reinterpret_cast<const unsigned char*>(&ip->sin_addr.s_addr);
    char text[kAddressTextSize];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    ::freeaddrinfo(found);
    address = text;
    return true;
}

bool ODSocket::Connect(const std::string& host, unsigned short port) {
    std::string address;
    if (!host.empty() && std::isdigit(static_cast<unsigned char>(host[0]))) {
        address = host.substr(0, kAddressTextSize - 1);
    } else if (!DnsParse(host, address)) {
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    // A name that starts with a digit was not looked up, so it is refused here.
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return false;
    return ::connect(fd_, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
}

int ODSocket::Send(const void* bytes, size_t length, int flags) {
    const auto* p = static_cast<const char*>(bytes);
    size_t sent = 0;
    while (sent < length) {
        // Without MSG_NOSIGNAL, writing to a closed connection could end the process through
        // SIGPIPE.
        const ssize_t n = ::send(fd_, p + sent, length - sent, flags | MSG_NOSIGNAL);
        if (n <= 0) return -1;
        sent += static_cast<size_t>(n);
    }
    return static_cast<int>(sent);
}

int ODSocket::SendSome(const void* bytes, size_t length) {
    return static_cast<int>(::send(fd_, bytes, length, MSG_NOSIGNAL));
}

int ODSocket::Recv(void* buffer, size_t length, int flags) {
    return static_cast<int>(::recv(fd_, buffer, length, flags));
}

void ODSocket::Shutdown() {
    // The descriptor number stays reserved until Close, so another thread still using it cannot
    // reach a reused one.
    if (fd_ != -1) ::shutdown(fd_, SHUT_RDWR);
}

int ODSocket::Close() {
    if (fd_ == -1) return 0;
    ::shutdown(fd_, SHUT_RDWR);
    const int result = ::close(fd_);
    // Cleared even when close fails, so a repeated Close does nothing.
    fd_ = -1;
    return result;
}

int ODSocket::GetError() {
    // errno belongs to the calling thread; read it there before another call changes it.
    return errno;
}
