#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fishserver {

// Misbehaviour of a room's game a test can ask for, so that a client's defences can be tried
// end to end. "Every N" counts 1-based over a table's events of that sort; 0 switches it off.
struct GameFaults {
    bool refuseShots = false;         // every shot gets the refusal
    uint32_t dropEchoEvery = 0;       // the shooter never hears this echo of his shot
    uint32_t duplicateEchoEvery = 0;  // the shooter hears this echo twice
    uint32_t reorderEchoEvery = 0;    // this echo reaches the shooter after his next one
    uint32_t badBulletKindEvery = 0;  // this shot reaches the other seats with a bullet kind out of range
    int32_t badSpeedBulletKind = -1;  // the configuration gives this bullet kind the speed below
    int32_t badBulletSpeed = 0;
    uint32_t badFishKindEvery = 0;  // this fish is announced with a kind outside 0..40
    uint32_t badPathEvery = 0;      // this fish names a missing or empty path
    bool lateSweepResult = false;   // a sweep's result waits until the sweep fish has left the field
};

// Sets one knob by name (booleans take 0 or 1); false with a message for an unknown name or value.
bool setGameFault(GameFaults& faults, std::string_view name, int64_t value, std::string& error);
// Reads "NAME=VALUE" (VALUE an integer, true or false).
bool setGameFault(GameFaults& faults, std::string_view assignment, std::string& error);
std::vector<std::string_view> gameFaultNames();
// Whether the knob is switched on and off (true, false) rather than given a number.
bool isGameFaultFlag(std::string_view name);

}  // namespace fishserver
