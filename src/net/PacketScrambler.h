#pragma once

#include <cstddef>
#include <cstdint>

// The byte scrambler and check code of the packet framing. A packet is an 8-byte
// header (kind, check code, 16-bit size, main and sub command) and its payload;
// bytes from offset 4 on are scrambled and covered by the check code.
namespace net {

inline constexpr size_t kPacketHeaderSize = 8;
inline constexpr size_t kPacketBufferSize = 16384;  // receive and send buffers
inline constexpr size_t kMaxPacketSize = 16376;     // largest packet the receiver accepts
inline constexpr uint8_t kKindScrambled = 0x01;

// Scrambles packet[4..size) in place and writes the check code, the size and the
// kind bit. size must be at least the header's and fit 16 bits.
void scramblePacket(uint8_t* packet, size_t size);
// Unscrambles in place when the kind bit is set; true when the check code matches
// (always true when the bit is clear).
bool unscramblePacket(uint8_t* packet, size_t size);

}  // namespace net
