#pragma once

#include <cstdint>
#include <vector>

#include "server/room/SeatPlayer.h"

namespace fishserver {

constexpr size_t kUserHeadSize = 49;
constexpr uint16_t kNicknameBlockType = 10;

// User enters (main 3, sub 100): the 49-byte head, then a nickname block of type 10.
std::vector<uint8_t> userEnterRecord(const SeatPlayer& player, uint16_t table, uint16_t chair,
                                     uint8_t status);
// User status (main 3, sub 102), 9 bytes.
std::vector<uint8_t> userStatusRecord(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status);
// Room configuration (main 2, sub 101), 10 bytes.
std::vector<uint8_t> serverConfigRecord(uint16_t tables, uint16_t chairs, uint16_t serverType);
// Game status (main 100, sub 100): status byte and look-on byte.
std::vector<uint8_t> gameStatusRecord(uint8_t status);
// Request failure (main 3, sub 103) and room logon failure (main 1, sub 101).
std::vector<uint8_t> requestFailureRecord(int32_t code, const char* text);

}  // namespace fishserver
