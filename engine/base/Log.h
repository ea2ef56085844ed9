#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// Engine and client log. Lines go to stderr with the given tag; a test can
// install a sink to see them instead. Safe from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;

    static void write(LogLevel level, const std::string& tag, const std::string& text);
    // printf-style convenience for the engine's own messages (tag "eng").
    [[gnu::format(printf, 1, 2)]] static void error(const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static void info(const char* format, ...);

    static void setSink(Sink sink);
    static void reset() { setSink(nullptr); }
};

}  // namespace eng
