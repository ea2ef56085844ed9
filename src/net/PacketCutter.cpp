/*
 * Turns received bytes into whole packets: commit counts new bytes, then cut measures each front
 * packet, unscrambles a copy for the sink and finally moves the remainder down.
 */
#include "net/PacketCutter.h"

#include <algorithm>
#include <cstring>

namespace net {

void PacketCutter::commit(size_t n) {
    held_ += std::min(n, freeSize());
}

size_t PacketCutter::frontPacketSize(size_t front) {
    stalled_ = false;
    const size_t available = held_ - front;
    if (available < kPacketHeaderSize) return 0;
    const uint8_t* header = buffer_.data() + front;
    // The size is stored low byte first: 0x10, 0x02 means 528.
    const size_t size = size_t{header[2]} | size_t{header[3]} << 8;
    if (size < kPacketHeaderSize || size > kMaxPacketSize) {
        stalled_ = true;
        return 0;
    }
    return size <= available ? size : 0;
}

int PacketCutter::cut(const Sink& sink) {
    int count = 0;
    size_t front = 0;  // the rest moves down once, after the last whole packet
    while (const size_t size = frontPacketSize(front)) {
        // Working on a copy leaves a refused packet's buffered bytes unchanged. The next packet
        // overwrites it, so the sink must not keep the pointer.
        std::memcpy(work_.data(), buffer_.data() + front, size);
        if (!unscramblePacket(work_.data(), size)) {
            stalled_ = true;
            break;
        }
        sink(work_.data(), size);
        ++count;
        front += size;
    }
    if (front > 0) {
        held_ -= front;
        std::memmove(buffer_.data(), buffer_.data() + front, held_);
    }
    return count;
}

}  // namespace net
