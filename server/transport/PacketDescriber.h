#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fishserver {

// One log line for a packet: server, direction, main, sub, size, the message's
// name and its leading fields decoded (unknown messages show their first bytes).
std::string describePacket(const std::string& server, const char* direction, uint16_t main, uint16_t sub,
                           std::span<const uint8_t> payload);

}  // namespace fishserver
