/*
 * Turns a record into one framed, scrambled packet and cuts a received byte stream back into
 * packets. The 8-byte header holds the size at offset 2 and the commands at 4 and 6, low byte
 * first. One feed() may complete several packets, so next() has to be called until it returns
 * false. The first error sticks: after it both refuse further input.
 */
#include "server/transport/PacketCodec.h"

#include <algorithm>
#include <cstring>

#include "wire/ScrambleTables.h"

namespace fishserver {

std::vector<uint8_t> encodePacket(uint16_t main, uint16_t sub, std::span<const uint8_t> payload) {
    const size_t body = std::min(payload.size(), kMaxPacketSize - kHeaderSize);
    const size_t size = kHeaderSize + body;
    std::vector<uint8_t> out(size, 0);
    out[4] = static_cast<uint8_t>(main);
    out[5] = static_cast<uint8_t>(main >> 8);
    out[6] = static_cast<uint8_t>(sub);
    out[7] = static_cast<uint8_t>(sub >> 8);
    if (body > 0) std::memcpy(out.data() + kHeaderSize, payload.data(), body);
    uint8_t sum = 0;
    for (size_t i = 4; i < size; ++i) {
        // Summed before scrambling, as the check covers plain bytes. Main 1, sub 2 and no payload
        // sum to 3, so out[1] becomes 253 and both add up to 256, which is 0 in a byte.
        sum = static_cast<uint8_t>(sum + out[i]);
        out[i] = wire::kSendTable[out[i]];
    }
    out[0] = 0x01;
    out[1] = static_cast<uint8_t>(-sum);
    out[2] = static_cast<uint8_t>(size);
    out[3] = static_cast<uint8_t>(size >> 8);
    return out;
}

bool PacketDecoder::feed(std::span<const uint8_t> bytes) {
    if (failed()) return false;
    // held_ stays within the capacity, so the subtraction cannot wrap; a chunk that does not fit
    // is left out whole.
    if (bytes.size() > kInputCapacity - held_) {
        error_ = Error::Overflow;
        return false;
    }
    std::memcpy(buffer_ + held_, bytes.data(), bytes.size());
    held_ += bytes.size();
    return true;
}

bool PacketDecoder::next(Packet& out) {
    if (failed() || held_ < kHeaderSize) return false;
    const size_t size = buffer_[2] | (static_cast<size_t>(buffer_[3]) << 8);
    if (size < kHeaderSize) {
        error_ = Error::SizeTooSmall;
        return false;
    }
    if (size > kMaxPacketSize) {
        error_ = Error::SizeTooLarge;
        return false;
    }
    // Tested after the limits, so a bad size fails at once instead of waiting for more bytes.
    if (size > held_) return false;

    uint8_t plain[kMaxPacketSize];
    std::memcpy(plain, buffer_, size);
    if (plain[0] & 0x01) {
        uint8_t sum = plain[1];
        for (size_t i = 4; i < size; ++i) {
            plain[i] = wire::kRecvTable[plain[i]];
            sum = static_cast<uint8_t>(sum + plain[i]);
        }
        if (sum != 0) {
            error_ = Error::BadCheckCode;
            return false;
        }
    }
    out.main = static_cast<uint16_t>(plain[4] | (plain[5] << 8));
    out.sub = static_cast<uint16_t>(plain[6] | (plain[7] << 8));
    out.payload.assign(plain + kHeaderSize, plain + size);
    // Brings the next packet's header to the front, where the following call reads it.
    std::memmove(buffer_, buffer_ + size, held_ - size);
    held_ -= size;
    return true;
}

const char* decoderErrorName(PacketDecoder::Error error) {
    switch (error) {
        case PacketDecoder::Error::None:
            return "none";
        case PacketDecoder::Error::Overflow:
            return "input overflow";
        case PacketDecoder::Error::SizeTooSmall:
            return "size below 8";
        case PacketDecoder::Error::SizeTooLarge:
            return "oversized packet";
        case PacketDecoder::Error::BadCheckCode:
            return "bad check code";
    }
    return "?";
}

}  // namespace fishserver
