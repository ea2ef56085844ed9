/*
 * Fills prompt texts from ready-made strings and scales amounts for display. fillPrompt copies the
 * format from left to right and asks conversionEnd where each conversion stops, so flags, width
 * and precision are skipped, not applied.
 */
#include "lobby/PromptFormat.h"

#include <cstring>

namespace {

constexpr int64_t kTenThousand = 10000;
constexpr const char* kFlags = "-+ #0";
constexpr const char* kLengths = "hlLqjzt";
constexpr const char* kConversions = "diouxXeEfFgGaAcsp";

// The end of the conversion that starts at `at` (a '%'), or npos when none is complete.
size_t conversionEnd(const std::string& format, size_t at) {
    size_t i = at + 1;
    auto skip = [&](auto accept) {
        while (i < format.size() && accept(format[i])) ++i;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // strchr also finds the terminating null of the list, so a null character in the format has to
    // be ruled out separately.
    skip([](char c) { return std::strchr(kFlags, c) != nullptr && c != '\0'; });
    skip(isDigit);
    if (i < format.size() && format[i] == '.') {
        ++i;
        skip(isDigit);
    }
    skip([](char c) { return std::strchr(kLengths, c) != nullptr && c != '\0'; });
    if (i < format.size() && format[i] != '\0' && std::strchr(kConversions, format[i]) != nullptr)
        return i + 1;
    return std::string::npos;
}

}  // namespace

std::string fillPrompt(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const size_t end = conversionEnd(format, i);
        // An incomplete conversion, such as the last character of "100%", is copied as plain text
        // and uses up no value.
        if (end == std::string::npos) {
            out += format[i++];
            continue;
        }
        if (next < values.size()) out += values[next];
        ++next;
        i = end;
    }
    return out;
}

PromptAmount promptAmount(int64_t amount, const std::string& tenThousandWord) {
    // Integer division drops the rest: 25999 becomes 2 with the unit word, while 9999 stays 9999.
    if (amount >= kTenThousand) return {amount / kTenThousand, tenThousandWord};
    return {amount, std::string()};
}
