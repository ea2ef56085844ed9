#pragma once

#include <functional>
#include <string>

namespace fishserver {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The servers' log: one line per event on stderr, "fishserver LEVEL: text",
// filtered by a minimum level. A test may install a sink to collect lines.
class ServerLog {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool enabled(LogLevel level);
    static void setSink(Sink sink);
    static void write(LogLevel level, const std::string& text);

    [[gnu::format(printf, 1, 2)]] static void debug(const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static void info(const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static void warning(const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static void error(const char* format, ...);
};

// "debug", "info", "warning", "error" -> level; false for anything else.
bool parseLogLevel(const std::string& name, LogLevel& out);

}  // namespace fishserver
