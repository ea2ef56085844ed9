// Dispatch of queued room packets through the protocol hub to a game delegate,
// next to copying the same bytes (the hub's own per-packet working copy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/ResetRegistry.h"
#include "net/XData.h"
#include "protocol/CFrameData.h"
#include "protocol/CSpriteUser.h"
#include "wire/Commands.h"

namespace {

constexpr int kPackets = 10000;

class CountingGame : public CGameDelegate {
public:
    // A sum of the sizes passed in, not a number of messages. The users field counts enters and
    // status changes together.
    long messages = 0;
    long users = 0;
    void OnGameMessageWithCmdID(const void*, uint16_t size, uint16_t) override { messages += size; }
    void OnUserEnter(CSpriteUser*) override { ++users; }
    void OnUserStatus(const CMD_GR_UserStatus*, CSpriteUser*) override { ++users; }
};

// Appends the value's raw bytes in host order, without padding between fields. Callers building
// records name T explicitly, since a bare literal such as 1 would deduce int and take four bytes
// instead of two.
template <typename T>
void put(std::vector<uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Puts an 8-byte header before the record: two zero bytes, then size, main and sub as 16-bit
// values at offsets 2, 4 and 6. The size includes the header, so a 40-byte record gives 48, and a
// record may have at most 65527 bytes before the size wraps.
std::unique_ptr<CXData> packet(uint16_t main, uint16_t sub, const std::vector<uint8_t>& record) {
    std::vector<uint8_t> bytes(8, 0);
    const auto size = static_cast<uint16_t>(8 + record.size());
    std::memcpy(bytes.data() + 2, &size, 2);
    std::memcpy(bytes.data() + 4, &main, 2);
    std::memcpy(bytes.data() + 6, &sub, 2);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return std::make_unique<CXData>(bytes.data(), size, kDataTypeRoom);
}

std::vector<uint8_t> userEnter(uint32_t userId, uint16_t chair) {
    std::vector<uint8_t> r;
    put<uint32_t>(r, userId + 1000);
    put<uint32_t>(r, userId);
    put<uint16_t>(r, 1);
    put<uint32_t>(r, 0);
    put<uint8_t>(r, 1);
    put<uint8_t>(r, 0);
    put<uint16_t>(r, 1);  // table
    put<uint16_t>(r, chair);
    put<uint8_t>(r, 2);
    put<int64_t>(r, 5000);
    // The fields so far take 29 bytes; this pads the fixed part with zeros to 49. The 64 put next
    // is the byte count of the tail, which the second resize fills with 'a', as resize touches
    // only the added bytes. The record ends at 117 bytes.
    r.resize(49, 0);
    put<uint16_t>(r, 64);
    put<uint16_t>(r, 10);
    r.resize(49 + 4 + 64, 'a');
    return r;
}

std::vector<uint8_t> userStatus(uint32_t userId, uint16_t chair) {
    std::vector<uint8_t> r;
    put<uint32_t>(r, userId);
    put<uint16_t>(r, 1);
    put<uint16_t>(r, chair);
    put<uint8_t>(r, 5);
    return r;
}

// Two in ten user enters, two in ten user statuses, the rest game messages.
std::vector<std::unique_ptr<CXData>> mixedPackets() {
    std::vector<std::unique_ptr<CXData>> packets;
    const std::vector<uint8_t> game(40, 7);
    for (int i = 0; i < kPackets; ++i) {
        // User n always sits in chair n - 1. Enters come at i = 0, 1, 10 and 11 for users 1 to 4,
        // and the pattern repeats every 20 packets. On the first pass the statuses of users 3 and
        // 4, at i = 2 and 3, therefore precede their enters.
        const auto user = static_cast<uint32_t>(1 + i % 4);
        const auto chair = static_cast<uint16_t>(i % 4);
        switch (i % 10) {
            case 0:
            case 1:
                packets.push_back(packet(wire::kMainGRUser, wire::kSubGRUserEnter, userEnter(user, chair)));
                break;
            case 2:
            case 3:
                packets.push_back(packet(wire::kMainGRUser, wire::kSubGRUserStatus, userStatus(user, chair)));
                break;
            default:
                packets.push_back(packet(wire::kMainGFGame, 1708, game));
                break;
        }
    }
    return packets;
}

void BM_DispatchRoomPackets(benchmark::State& state) {
    const auto packets = mixedPackets();
    CountingGame game;
    CFrameData* hub = GetFrameData();
    hub->setGameDelegate(&game);
    // Differs from the user ids 1 to 4 in the packets, so none of them is about the hub's own
    // user.
    hub->setUserID(99);
    for (auto _ : state) {
        // The same packets are replayed in each iteration and stay owned by the vector. The hub is
        // not reset in between, so later passes send enters for users who were already announced.
        for (const auto& item : packets) hub->SocketDelegateWithRecvData(item.get());
        benchmark::DoNotOptimize(game.messages);
    }
    // The hub outlives this function while game is a local, so the pointer must be taken back
    // before returning.
    hub->setGameDelegate(nullptr);
    state.SetItemsProcessed(state.iterations() * kPackets);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_DispatchRoomPackets)->Unit(benchmark::kMicrosecond);

// Baseline: one copy of each packet into a 16 KB working buffer, as the hub makes.
void BM_CopyRoomPackets(benchmark::State& state) {
    const auto packets = mixedPackets();
    // Ample for the packets built here, the largest being a user enter of 8 + 117 = 125 bytes.
    std::vector<uint8_t> buffer(16384);
    for (auto _ : state) {
        for (const auto& item : packets) {
            std::memcpy(buffer.data(), item->getData(), item->getLength());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_CopyRoomPackets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
