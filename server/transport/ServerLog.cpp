/*
 * Drops messages below an atomic minimum level and delivers the rest, one at a time, to an
 * installed sink or to stderr. The printf-style methods format into a stack buffer and then go
 * through write, which takes already finished text. The level is read without a lock, while one
 * mutex covers both replacing the sink and running it.
 */
#include "server/transport/ServerLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace fishserver {

namespace {

std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};
std::mutex g_sinkMutex;
ServerLog::Sink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?";
}

void writeFormatted(LogLevel level, const char* format, va_list args) {
    // Tested before formatting so that a filtered message costs no vsnprintf; write tests again
    // because callers also reach it directly.
    if (!ServerLog::enabled(level)) return;
    char line[1024];
    // Text beyond 1023 characters is cut, and the result is still terminated.
    std::vsnprintf(line, sizeof line, format, args);
    ServerLog::write(level, line);
}

}  // namespace

void ServerLog::setLevel(LogLevel level) {
    g_level = static_cast<int>(level);
}
LogLevel ServerLog::level() {
    return static_cast<LogLevel>(g_level.load());
}
bool ServerLog::enabled(LogLevel level) {
    return static_cast<int>(level) >= g_level.load();
}

void ServerLog::setSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void ServerLog::write(LogLevel level, const std::string& text) {
    if (!enabled(level)) return;
    // Held while the sink runs, so a sink must not log an enabled message or call setSink: the
    // mutex is not recursive.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    std::fprintf(stderr, "fishserver %s: %s\n", levelName(level), text.c_str());
}

// Expands to a declaration and statements that need a parameter called format, the last named one,
// as va_start requires.
#define FISH_LOG_AT(levelValue)               \
    va_list args;                             \
    va_start(args, format);                   \
    writeFormatted(levelValue, format, args); \
    va_end(args)

void ServerLog::debug(const char* format, ...) {
    FISH_LOG_AT(LogLevel::Debug);
}
void ServerLog::info(const char* format, ...) {
    FISH_LOG_AT(LogLevel::Info);
}
void ServerLog::warning(const char* format, ...) {
    FISH_LOG_AT(LogLevel::Warning);
}
void ServerLog::error(const char* format, ...) {
    FISH_LOG_AT(LogLevel::Error);
}

#undef FISH_LOG_AT

// The match is exact and case-sensitive; on false, out keeps its value.
bool parseLogLevel(const std::string& name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                              {"info", LogLevel::Info},
                                                              {"warning", LogLevel::Warning},
                                                              {"error", LogLevel::Error}};
    for (const auto& [text, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

}  // namespace fishserver
