#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fishserver {

// Framing limits shared with the client's transport.
constexpr size_t kHeaderSize = 8;
constexpr size_t kMaxPacketSize = 16376;  // whole packet, header included
constexpr size_t kInputCapacity = 16384;  // bytes held before they form a packet

// One received packet after unscrambling: commands and the record that follows the header.
struct Packet {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> payload;
};

// Frames a record: header, then everything from offset 4 scrambled with the send
// table and the check code over the plain bytes. An over-long payload is cut to fit.
std::vector<uint8_t> encodePacket(uint16_t main, uint16_t sub, std::span<const uint8_t> payload);

// Cuts a byte stream into packets and unscrambles them with the receive table.
// A size field below 8 or above kMaxPacketSize, a bad check code or more than
// kInputCapacity bytes waiting all put the decoder into its failed state: the
// stream cannot be trusted any more and the connection is to be dropped.
class PacketDecoder {
public:
    enum class Error { None, Overflow, SizeTooSmall, SizeTooLarge, BadCheckCode };

    // Appends received bytes; false (and failed) when they do not fit.
    bool feed(std::span<const uint8_t> bytes);
    // Takes the next whole packet; false when none is complete or the stream failed.
    bool next(Packet& out);

    Error error() const { return error_; }
    bool failed() const { return error_ != Error::None; }
    size_t buffered() const { return held_; }

private:
    uint8_t buffer_[kInputCapacity] = {};
    size_t held_ = 0;
    Error error_ = Error::None;
};

const char* decoderErrorName(PacketDecoder::Error error);

}  // namespace fishserver
