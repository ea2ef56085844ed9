/*
 * Formats printf-style messages and passes them to write(), which gives each line to the installed
 * sink or, without one, to stderr. The sink and its mutex are function-local statics, built on
 * first use, so logging also works during static initialisation.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& sink() {
    static Log::Sink s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

std::string formatV(const char* format, va_list args) {
    char buffer[1024];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return {};
    // vsnprintf returns the length the full text needs, so a 2000-character message gives n = 2000
    // and is cut to the 1023 that fit.
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

}  // namespace

void Log::write(LogLevel level, const std::string& tag, const std::string& text) {
    // Held while the sink runs: a sink must not log or call setSink(), as the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(level, tag, text);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), text.c_str());
}

void Log::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    write(LogLevel::Error, "eng", text);
}

void Log::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    write(LogLevel::Info, "eng", text);
}

void Log::setSink(Sink s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

}  // namespace eng
