#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "net/PacketScrambler.h"

namespace net {

// The receive buffer of one connection and the cutting of its byte stream into
// packets. Bytes are received straight into freeSpace(); cut() then hands every
// whole, valid packet at the front, unscrambled, to a sink. A packet with a bad
// check code or an impossible size (below 8 or above kMaxPacketSize) stays at the
// front and stalls the stream: nothing behind it is cut. One thread only.
class PacketCutter {
public:
    using Sink = std::function<void(const uint8_t* packet, size_t size)>;

    uint8_t* freeSpace() { return buffer_.data() + held_; }
    size_t freeSize() const { return buffer_.size() - held_; }
    // Counts n bytes just written into freeSpace().
    void commit(size_t n);
    size_t held() const { return held_; }
    void clear() { held_ = 0; }

    // Returns the number of packets handed to the sink.
    int cut(const Sink& sink);
    // True when the front packet can never be cut (more bytes will not help).
    bool isStalled() const { return stalled_; }

private:
    // Size of the packet starting at `front`, or 0 when there is none (yet) or it is invalid.
    size_t frontPacketSize(size_t front);

    std::array<uint8_t, kPacketBufferSize> buffer_{};
    std::array<uint8_t, kMaxPacketSize> work_{};
    size_t held_ = 0;
    bool stalled_ = false;
};

}  // namespace net
