/*
 * Substitutes packet bytes through a table and keeps a check code that brings their plain sum to
 * zero modulo 256.
 */
#include "net/PacketScrambler.h"

#include "wire/ScrambleTables.h"

namespace net {

void scramblePacket(uint8_t* packet, size_t size) {
    uint8_t sum = 0;
    for (size_t i = 4; i < size; ++i) {
        // Summed before substitution, since the receiver adds up the restored bytes. A sum of 0xF0
        // stores 0x10, and together they wrap to 0.
        sum = static_cast<uint8_t>(sum + packet[i]);
        packet[i] = wire::kSendTable[packet[i]];
    }
    packet[1] = static_cast<uint8_t>(-sum);
    packet[2] = static_cast<uint8_t>(size & 0xFF);
    packet[3] = static_cast<uint8_t>((size >> 8) & 0xFF);
    packet[0] |= kKindScrambled;
}

bool unscramblePacket(uint8_t* packet, size_t size) {
    if ((packet[0] & kKindScrambled) == 0) return true;
    uint8_t sum = packet[1];
    for (size_t i = 4; i < size; ++i) {
        packet[i] = wire::kRecvTable[packet[i]];
        sum = static_cast<uint8_t>(sum + packet[i]);
    }
    return sum == 0;
}

}  // namespace net
