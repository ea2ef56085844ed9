#pragma once

#include <cstddef>
#include <string>

// A thin owner-less wrapper of one BSD socket descriptor (-1 when there is none).
// It never closes on its own: Close() does.
class ODSocket {
public:
    ODSocket(int fd = -1) : fd_(fd) {}  // NOLINT: converts from a descriptor by design
    ODSocket& operator=(int fd) {
        fd_ = fd;
        return *this;
    }
    operator int() const { return fd_; }  // NOLINT

    static int Init() { return 0; }
    static int Clean() { return 0; }

    // Opens an IPv4 TCP stream socket (protocol is ignored) with 1-second send and
    // receive time-outs.
    bool Create(int family, int type, int protocol = 0);
    // A host starting with a digit is a dotted address; otherwise its first IPv4
    // address is looked up. False when the host resolves to nothing or the connect fails.
    bool Connect(const std::string& host, unsigned short port);
    // Writes all bytes; -1 when a write returns 0 or fails, else the bytes written.
    int Send(const void* bytes, size_t length, int flags = 0);
    // One write: the bytes the system took (possibly fewer than length, after the
    // send time-out), or -1 with the error in GetError().
    int SendSome(const void* bytes, size_t length);
    int Recv(void* buffer, size_t length, int flags = 0);
    // Shuts both directions down and closes; the descriptor becomes -1.
    int Close();
    // Shuts both directions down without closing, so a blocked Recv returns at once.
    void Shutdown();
    static int GetError();
    // The first IPv4 address of host as "a.b.c.d" (at most 24 characters); false
    // when there is none.
    static bool DnsParse(const std::string& host, std::string& address);

private:
    int fd_;
};
