#pragma once

#include <cstdint>

namespace fishserver {

// Misbehaviour a test can ask of a server, for every connection of a server or
// for the connection of one account. Packet counts are 1-based over the packets
// this server sends on the connection; 0 switches a knob off.
struct FaultKnobs {
    bool silent = false;              // send nothing at all (replies and connection checks)
    uint32_t closeAfterPackets = 0;   // close right after sending this many packets
    uint32_t closeMidPacket = 0;      // send half of this packet, then close
    uint32_t badCheckCodeAt = 0;      // this packet goes out with a wrong check code
    uint32_t shortRecordAt = 0;       // this packet's record is cut to half its length
    bool overCapacityCounts = false;  // count fields beyond their capacity where a record has one
    uint32_t delayMs = 0;             // every packet is held back this long

    bool any() const {
        return silent || closeAfterPackets || closeMidPacket || badCheckCodeAt || shortRecordAt ||
               overCapacityCounts || delayMs;
    }
};

}  // namespace fishserver
