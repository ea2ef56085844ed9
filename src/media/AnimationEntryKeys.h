#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {
class Dictionary;
}

// The keys a frame-sheet entry may take from the entries its "super" names.
inline constexpr std::array<const char*, 8> kAnimationKeys{"resgroup", "texture", "fps",  "wframes",
                                                           "hframes",  "hotspot", "mode", "autorotate"};

// Text of a catalogue entry's key; nothing when absent or of another type, as
// every value of an entry is written as text.
std::optional<std::string> entryText(const eng::Dictionary& entry, const std::string& key);

// The texts of a frame-sheet entry's keys: its own, and for each key it lacks
// the value of the nearest entry up its "super" chain that has one. The chain
// ends at an entry without "super", at a "super" that names no dictionary
// entry, or at an entry already seen (a chain that loops, which is logged).
std::unordered_map<std::string, std::string> gatherAnimationKeys(const eng::Dictionary& catalogue,
                                                                 const eng::Dictionary& entry);
