#pragma once

// The tag of every line the client writes to the log.
inline constexpr const char* kLogTag = "NorvoFishTag";
