#pragma once

#include <array>
#include <cstdint>

// The byte tables of the packet scrambler, shared by the client and the emulated
// servers. kRecvTable is the inverse of kSendTable: kRecvTable[kSendTable[b]] == b.
namespace wire {

extern const std::array<uint8_t, 256> kSendTable;
extern const std::array<uint8_t, 256> kRecvTable;

}  // namespace wire
