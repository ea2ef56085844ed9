/*
 * Converts with std::from_chars and std::to_chars, which ignore the locale. The parse methods
 * share one template whose flag decides whether text after the number is an error, and the format
 * methods share another.
 */
#include "engine/platform/NumberText.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimFront(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimBack(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'.
std::string_view stripPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5", "++5" and a lone "+" keep their plus and are rejected by
    // from_chars.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
std::optional<T> parse(std::string_view text, bool whole) {
    text = stripPlus(trimFront(text));
    // Needed for the end test below: "12 " would otherwise stop short of the end.
    if (whole) text = trimBack(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // For "12px" the parse stops at 'p': the lenient form gives 12, the whole form nothing.
    if (error != std::errc() || (whole && stop != end)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" as reals.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

template <typename T>
std::string format(T value) {
    char buffer[64];
    auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return {};
    return std::string(buffer, stop);
}

}  // namespace

std::optional<int64_t> NumberText::parseInteger(std::string_view text) {
    return parse<int64_t>(text, false);
}

std::optional<double> NumberText::parseReal(std::string_view text) {
    return parse<double>(text, false);
}

std::optional<int64_t> NumberText::parseWholeInteger(std::string_view text) {
    return parse<int64_t>(text, true);
}

std::optional<double> NumberText::parseWholeReal(std::string_view text) {
    return parse<double>(text, true);
}

std::string NumberText::formatInteger(int64_t value) {
    return format(value);
}

std::string NumberText::formatReal(double value) {
    return format(value);
}

// Kept apart from formatReal because 0.1f widened to double would print as 0.10000000149011612
// instead of 0.1.
std::string NumberText::formatFloat(float value) {
    return format(value);
}

}  // namespace eng
