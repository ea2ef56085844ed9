#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/transport/Connection.h"
#include "server/transport/EventLoop.h"

namespace {

using fishserver::Connection;

class Quiet : public Connection::Handler {
public:
    void onPacket(Connection&, const fishserver::Packet&) override {}
    void onClosed(Connection&) override { closed = true; }
    bool closed = false;
};

// Reads what is waiting on `fd` without blocking; the number of bytes taken.
size_t drain(int fd, size_t most) {
    std::vector<uint8_t> buffer(most);
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

TEST(ConnectionTest, APeerThatAlwaysLeavesSomethingUnreadDoesNotGrowTheOutputWithoutBound) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    const int small = 16 * 1024;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    fishserver::EventLoop loop;
    Quiet handler;
    Connection connection(loop, fds[0], 1, handler, "test");
    ASSERT_TRUE(connection.start());
    const std::vector<uint8_t> record(8000, 0x5A);
    size_t sent = 0, read = 0;
    for (int round = 0; round < 400 && !handler.closed; ++round) {
        for (int i = 0; i < 8; ++i) connection.send(200, 1718, record);
        sent += 8 * (record.size() + 8);
        // Read about as much as was sent, always leaving a backlog behind.
        while (read + 200 * 1024 < sent && !handler.closed) {
            const size_t n = drain(fds[1], 64 * 1024);
            if (n == 0) loop.runOnce(std::chrono::milliseconds{5});
            read += n;
        }
        loop.runOnce(std::chrono::milliseconds{0});
    }
    EXPECT_FALSE(handler.closed) << "the backlog stays below the output capacity";
    EXPECT_GT(sent, 16 * Connection::kOutputCapacity);
    EXPECT_LE(connection.outputHeld(), 2 * Connection::kOutputCapacity);
    ::close(fds[1]);
}

}  // namespace
