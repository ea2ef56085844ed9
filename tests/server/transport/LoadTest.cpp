#include <gtest/gtest.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "../ServerHarness.h"
#include "wire/Commands.h"

namespace {

constexpr int kClients = 200;

// Runs the server in a child process so its own peak memory can be read; it stops
// when the parent closes the pipe.
pid_t spawnServer(uint16_t& port, int& stopPipe) {
    int portPipe[2], stop[2];
    if (pipe(portPipe) != 0 || pipe(stop) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(portPipe[0]);
        close(stop[1]);
        auto config = fishtest::testConfig();
        config.heartbeatMs = 1000;
        fishserver::FishServer server(config);
        uint16_t chosen = server.open() ? server.loginPort() : 0;
        [[maybe_unused]] ssize_t n = write(portPipe[1], &chosen, sizeof chosen);
        server.loop().watch(stop[0], EPOLLIN, [&](uint32_t) { server.stop(); });
        server.run();
        _exit(0);
    }
    close(portPipe[1]);
    close(stop[0]);
    if (read(portPipe[0], &port, sizeof port) != sizeof port) port = 0;
    close(portPipe[0]);
    stopPipe = stop[1];
    return pid;
}

long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST(LoadTest, TwoHundredConcurrentLogonsAreAllServed) {
    uint16_t port = 0;
    int stopPipe = -1;
    const pid_t child = spawnServer(port, stopPipe);
    ASSERT_GT(child, 0);
    ASSERT_NE(port, 0);
    const long idleKb = peakKilobytes(child);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<fishtest::RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<fishtest::RawClient>());
        ASSERT_TRUE(clients.back()->connect(port)) << i;
    }
    for (int i = 0; i < kClients; ++i) {
        const std::string uin = "load-" + std::to_string(i);
        clients[i]->send(wire::kMainMBLogon, wire::kSubMBLogonVisitor,
                         fishtest::visitorLogonRecord(uin, fishtest::digestOf(uin)));
    }
    int served = 0;
    for (auto& client : clients) {
        if (client->waitFor(wire::kMainMBServerList, wire::kSubMBListFinish, std::chrono::seconds{20}))
            ++served;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = peakKilobytes(child);
    clients.clear();
    close(stopPipe);
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_EQ(served, kClients);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::printf(
        "load: %d of %d logons served in %.3f s; server peak memory %ld KiB (%ld KiB before the logons)\n",
        served, kClients, seconds, peakKb, idleKb);
    RecordProperty("served", served);
    RecordProperty("peak_kib", static_cast<int>(peakKb));
}

}  // namespace
