// Arbitrary byte streams into one connection of the login server or a room
// server (first byte chooses), through the real decoder and message handlers.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "server/FishServer.h"
#include "server/transport/ServerLog.h"

namespace {

fishserver::FishServer& server() {
    static std::unique_ptr<fishserver::FishServer> instance = [] {
        fishserver::ServerLog::setLevel(fishserver::LogLevel::Error);
        fishserver::ServerConfig config = fishserver::defaultConfig();
        config.heartbeatMs = 0;
        config.rooms[0].bots = 1;
        auto s = std::make_unique<fishserver::FishServer>(config);
        if (!s->open()) abort();
        // The account the seed streams log on with: user id 10001.
        s->accounts().create("fuzz", "0123456789ABCDEF0123456789ABCDEF", "fuzzer", 1000000);
        return s;
    }();
    return *instance;
}

void drain(int fd) {
    uint8_t sink[16384];
    while (read(fd, sink, sizeof sink) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fishserver::FishServer& s = server();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    fishserver::PacketServer& target =
        data[0] == 0 ? s.login().server() : s.room(data[0] % s.roomCount()).server();
    const size_t before = target.connectionCount();
    target.adopt(fds[0]);
    size_t at = 1;
    while (at < size) {
        const ssize_t n = write(fds[1], data + at, size - at);
        if (n > 0) at += static_cast<size_t>(n);
        s.loop().runOnce(std::chrono::milliseconds{0});
        drain(fds[1]);
        if (n <= 0 && target.connectionCount() == before) break;  // the server dropped it
    }
    for (int turn = 0; turn < 4; ++turn) {
        s.loop().runOnce(std::chrono::milliseconds{0});
        drain(fds[1]);
    }
    close(fds[1]);
    for (int turn = 0; turn < 8 && target.connectionCount() > before; ++turn) {
        s.loop().runOnce(std::chrono::milliseconds{1});
    }
    return 0;
}
