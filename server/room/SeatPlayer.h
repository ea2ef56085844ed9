#pragma once

#include <cstdint>
#include <string>

#include "server/login/DateTime.h"
#include "server/room/Ledger.h"

namespace fishserver {

// Who sits on a chair: a logged-on user or one of the server's own players.
struct SeatPlayer {
    uint32_t userId = 0;
    uint32_t gameId = 0;
    std::string nickname;
    uint16_t faceId = 0;
    uint8_t gender = 0;
    uint8_t memberOrder = 0;
    int64_t gold = 0;
    uint32_t experience = 0;
    uint32_t prize = 0;  // prize tickets
    bool bot = false;
    DateTime memberExpiry;  // carried by the VIP notice
    Ledger ledger;          // since the player sat down at his table
};

// User status values of the room protocol.
constexpr uint8_t kUserFree = 1;
constexpr uint8_t kUserSitting = 2;
constexpr uint8_t kUserPlaying = 5;
constexpr uint8_t kUserOffline = 6;
constexpr uint16_t kNoTable = 0xFFFF;
constexpr uint16_t kNoChair = 0xFFFF;
constexpr uint16_t kChairsPerTable = 4;

}  // namespace fishserver
