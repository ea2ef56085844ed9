// Scrambling and packet cutting against a plain memcpy of the same bytes; the
// connection's per-frame drain of received packets: an idle frame, the
// one-packet frame of a short queue, and the frames that catch up on a backlog.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "net/PacketCutter.h"
#include "net/PacketScrambler.h"
#include "net/TCPSocket.h"
#include "net/TCPSocketDelegate.h"
#include "net/XData.h"

namespace {

constexpr size_t kStreamBytes = 16384;
// Must divide kStreamBytes evenly: 16384 / 1024 gives 16 packets, and the loops below pass a full
// kPacketBytes from each start, so a remainder would run past the end of the stream.
constexpr size_t kPacketBytes = 1024;

std::vector<uint8_t> plainStream() {
    std::vector<uint8_t> stream(kStreamBytes);
    // 131 is odd, so each run of 256 bytes holds every byte value once: 7, 138, 13 and so on.
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i * 131 + 7);
    return stream;
}

void BM_Memcpy16K(benchmark::State& state) {
    const std::vector<uint8_t> source = plainStream();
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Memcpy16K);

// Sixteen 1 KB packets: scramble each, then unscramble and check each.
void BM_ScrambleUnscramble16K(benchmark::State& state) {
    // Both passes work in place on this one buffer, so an iteration starts from the bytes the
    // previous one left.
    std::vector<uint8_t> stream = plainStream();
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kPacketBytes)
            net::scramblePacket(&stream[at], kPacketBytes);
        // &= does not short-circuit, so a failed check still leaves the remaining packets to be
        // unscrambled and the work per iteration stays the same.
        bool ok = true;
        for (size_t at = 0; at < stream.size(); at += kPacketBytes)
            ok &= net::unscramblePacket(&stream[at], kPacketBytes);
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ScrambleUnscramble16K);

// 2,000 packets of 20 bytes, received in buffer-sized reads and cut.
void BM_Cut2000SmallPackets(benchmark::State& state) {
    std::vector<uint8_t> stream;
    for (int i = 0; i < 2000; ++i) {
        // Bytes 2 and 3 hold the packet's full size, 20, low byte first. Byte 6 keeps only the low
        // byte of i, so packet 256 carries 0 there again.
        uint8_t packet[20] = {0, 0, 20, 0, 1, 0, static_cast<uint8_t>(i), 0};
        for (size_t b = 8; b < sizeof packet; ++b) packet[b] = static_cast<uint8_t>(i + b);
        net::scramblePacket(packet, sizeof packet);
        stream.insert(stream.end(), packet, packet + sizeof packet);
    }
    net::PacketCutter cutter;
    for (auto _ : state) {
        int packets = 0;
        size_t at = 0;
        while (at < stream.size()) {
            // The loop advances only by n, so it relies on cut() making room again after each
            // commit. A read may end in the middle of a packet.
            const size_t n = std::min(cutter.freeSize(), stream.size() - at);
            std::memcpy(cutter.freeSpace(), stream.data() + at, n);
            cutter.commit(n);
            at += n;
            packets += cutter.cut([](const uint8_t* p, size_t size) { benchmark::DoNotOptimize(p + size); });
        }
        if (packets != 2000) state.SkipWithError("lost packets");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2000));
}
BENCHMARK(BM_Cut2000SmallPackets);

class CountingDelegate : public TCPSocketDelegate {
public:
    void SocketDelegateWithRecvData(CXData* packet) override { bytes += packet->getLength(); }
    void SocketDelegateWithConnectNotfiy(bool connected) override { this->connected = connected; }
    void SocketDelegateWithCloseNotify() override {}
    long bytes = 0;
    bool connected = false;
};

// A connection to a loopback peer that sends bursts of 40-byte packets. The drain
// is called by hand, not through frame steps, so only its own cost is measured.
class Link {
public:
    Link() {
        eng::ResetRegistry::resetAll();
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        delegate_.reset(new CountingDelegate());
        delegate_->release();  // the RefPtr's reference is the only one
        socket_.reset(CTCPSocket::create());
        socket_->setSocketTarget(delegate_.get());
        socket_->socketConnect("127.0.0.1", ntohs(address.sin_port));
        peer_ = ::accept(listener_, nullptr, nullptr);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!delegate_->connected && std::chrono::steady_clock::now() < until) {
            eng::Director::getInstance()->step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Link() {
        socket_.reset();
        delegate_.reset();
        if (peer_ >= 0) ::close(peer_);
        ::close(listener_);
        eng::ResetRegistry::resetAll();
    }
    bool connected() const { return delegate_->connected; }

    // Sends `count` packets and waits until the receive thread has queued them.
    bool queue(size_t count) {
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < count; ++i) {
            uint8_t packet[40] = {0, 0, sizeof packet, 0, 200, 0, static_cast<uint8_t>(i), 0};
            for (size_t b = 8; b < sizeof packet; ++b) packet[b] = static_cast<uint8_t>(i + b);
            net::scramblePacket(packet, sizeof packet);
            stream.insert(stream.end(), packet, packet + sizeof packet);
        }
        const size_t target = socket_->queuedCount() + count;
        for (size_t sent = 0; sent < stream.size();) {
            const ssize_t n = ::send(peer_, stream.data() + sent, stream.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (socket_->queuedCount() < target && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        return socket_->queuedCount() == target;
    }
    CTCPSocket& socket() { return *socket_; }

private:
    int listener_ = -1;
    int peer_ = -1;
    eng::RefPtr<CountingDelegate> delegate_;
    eng::RefPtr<CTCPSocket> socket_;
};

// The drain of a frame with nothing queued: the fixed cost every frame pays.
void BM_DrainFrameIdle(benchmark::State& state) {
    Link link;
    if (!link.connected()) return state.SkipWithError("no connection");
    for (auto _ : state) link.socket().socketUpdate(1.0f / 60);
}
BENCHMARK(BM_DrainFrameIdle);

// A short queue (at most a second's worth): one packet per frame.
void BM_DrainFrameOnePacket(benchmark::State& state) {
    Link link;
    if (!link.connected()) return state.SkipWithError("no connection");
    for (auto _ : state) {
        if (link.socket().queuedCount() == 0) {
            state.PauseTiming();
            const bool queued = link.queue(CTCPSocket::kBacklogItems);
            state.ResumeTiming();
            if (!queued) return state.SkipWithError("packets not queued");
        }
        link.socket().socketUpdate(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrainFrameOnePacket);

// A burst of 600 packets: the frames it takes to bring the queue back to a
// second's worth, and what they cost together.
void BM_DrainFramesCatchingUpOn600(benchmark::State& state) {
    constexpr size_t kBurst = 600;
    Link link;
    if (!link.connected()) return state.SkipWithError("no connection");
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (link.socket().queuedCount() > 0) link.socket().socketUpdate(1.0f / 60);
        const bool queued = link.queue(kBurst);
        state.ResumeTiming();
        if (!queued) return state.SkipWithError("packets not queued");
        while (link.socket().queuedCount() > CTCPSocket::kBacklogItems) {
            link.socket().socketUpdate(1.0f / 60);
            ++frames;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBurst - CTCPSocket::kBacklogItems));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrainFramesCatchingUpOn600);

}  // namespace

BENCHMARK_MAIN();
