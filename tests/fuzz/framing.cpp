// Feeds arbitrary byte streams, cut into arbitrary read sizes, through the receive
// buffer's packet cutter and unscrambler. Every packet that comes out must have a
// valid size and, when scrambled, a matching check code.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/PacketCutter.h"
#include "net/PacketScrambler.h"

namespace {

void checkPacket(const uint8_t* packet, size_t size) {
    if (size < net::kPacketHeaderSize || size > net::kMaxPacketSize) __builtin_trap();
    if ((size_t{packet[2]} | size_t{packet[3]} << 8) != size) __builtin_trap();
    if ((packet[0] & net::kKindScrambled) == 0) return;
    uint8_t sum = packet[1];
    for (size_t i = 4; i < size; ++i) sum = static_cast<uint8_t>(sum + packet[i]);
    if (sum != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static net::PacketCutter cutter;  // 32 KB: kept out of the fuzzer's stack
    cutter.clear();
    size_t at = 0;
    while (at < size) {
        // Each read: one byte gives its length (1..256, or a large read when 0).
        const size_t wanted = data[at] == 0 ? 4096 : data[at];
        ++at;
        size_t n = wanted < size - at ? wanted : size - at;
        if (cutter.freeSize() == 0) {
            cutter.clear();  // a full buffer ends the connection; the next bytes start a new one
        }
        if (n > cutter.freeSize()) n = cutter.freeSize();
        std::memcpy(cutter.freeSpace(), data + at, n);
        cutter.commit(n);
        at += n;
        cutter.cut(checkPacket);
        if (cutter.held() > net::kPacketBufferSize) __builtin_trap();
    }
    return 0;
}
