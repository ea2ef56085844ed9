// Scrambling and packet cutting against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/PacketCutter.h"
#include "net/PacketScrambler.h"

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

}  // namespace

BENCHMARK_MAIN();
