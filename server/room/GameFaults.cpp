/*
 * Turns a knob's name and a number, or a single NAME=VALUE text, into one changed field of a
 * GameFaults. The text form parses its value and hands over to the numeric form, which looks the
 * name up in a table of member pointers and checks the range before writing. The name and flag
 * queries read that same table.
 */
#include "server/room/GameFaults.h"

#include <charconv>
#include <climits>

namespace fishserver {

namespace {

struct Knob {
    std::string_view name;
    bool GameFaults::*flag;
    uint32_t GameFaults::*every;
    int32_t GameFaults::*number;
};

// Each row sets exactly one of the three member pointers, and that choice decides both the range
// check and the field written; a new knob needs a row here to be settable or listed.
constexpr Knob kKnobs[] = {
    {"refuseShots", &GameFaults::refuseShots, nullptr, nullptr},
    {"dropEchoEvery", nullptr, &GameFaults::dropEchoEvery, nullptr},
    {"duplicateEchoEvery", nullptr, &GameFaults::duplicateEchoEvery, nullptr},
    {"reorderEchoEvery", nullptr, &GameFaults::reorderEchoEvery, nullptr},
    {"badBulletKindEvery", nullptr, &GameFaults::badBulletKindEvery, nullptr},
    {"badSpeedBulletKind", nullptr, nullptr, &GameFaults::badSpeedBulletKind},
    {"badBulletSpeed", nullptr, nullptr, &GameFaults::badBulletSpeed},
    {"badFishKindEvery", nullptr, &GameFaults::badFishKindEvery, nullptr},
    {"badPathEvery", nullptr, &GameFaults::badPathEvery, nullptr},
    {"lateSweepResult", &GameFaults::lateSweepResult, nullptr, nullptr},
};

}  // namespace

bool setGameFault(GameFaults& faults, std::string_view name, int64_t value, std::string& error) {
    for (const Knob& k : kKnobs) {
        if (k.name != name) continue;
        if (k.flag) {
            // Leaving the loop reaches the shared error below with faults untouched, so a flag
            // given 2 fails like an unknown name.
            if (value != 0 && value != 1) break;
            faults.*k.flag = value == 1;
        } else if (k.every) {
            if (value < 0 || value > UINT32_MAX) break;
            faults.*k.every = static_cast<uint32_t>(value);
        } else {
            if (value < INT32_MIN || value > INT32_MAX) break;
            faults.*k.number = static_cast<int32_t>(value);
        }
        return true;
    }
    error = "game fault \"" + std::string(name) + "\": unknown, or a value out of range";
    return false;
}

bool setGameFault(GameFaults& faults, std::string_view assignment, std::string& error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        error = "game fault \"" + std::string(assignment) + "\": expected NAME=VALUE";
        return false;
    }
    const std::string_view name = assignment.substr(0, eq), text = assignment.substr(eq + 1);
    int64_t value = 0;
    // The words stand for 1 and 0 on number knobs too: dropEchoEvery=true sets 1, which is every
    // echo.
    if (text == "true") {
        value = 1;
    } else if (text != "false") {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing characters: 12x parses as 12 but stops before the x.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            error = "game fault \"" + std::string(name) + "\": the value must be an integer, true or false";
            return false;
        }
    }
    return setGameFault(faults, name, value, error);
}

std::vector<std::string_view> gameFaultNames() {
    std::vector<std::string_view> names;
    for (const Knob& k : kKnobs) names.push_back(k.name);
    return names;
}

bool isGameFaultFlag(std::string_view name) {
    for (const Knob& k : kKnobs) {
        if (k.name == name) return k.flag != nullptr;
    }
    return false;
}

}  // namespace fishserver
