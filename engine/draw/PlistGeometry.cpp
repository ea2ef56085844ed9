/*
 * Reads points, sizes and rectangles from property-list text by reducing the text to a flat list
 * of numbers and checking how many there are. Braces and commas act only as separators, so nesting
 * is not verified: "1 2" parses as a point just like "{1,2}".
 */
#include "engine/draw/PlistGeometry.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace eng {
namespace {

// The numbers of the text in order, braces and blanks ignored; nothing when
// anything else is found.
std::optional<std::vector<float>> numbers(std::string_view text) {
    std::vector<float> out;
    std::string token;
    auto flush = [&]() -> bool {
        // Neighbouring separators, as in "},{", leave an empty token, which is not an error.
        if (token.empty()) return true;
        char* end = nullptr;
        float value = std::strtof(token.c_str(), &end);
        // strtof must consume the whole token, so "12px" is refused rather than read as 12.
        if (end != token.c_str() + token.size() || !std::isfinite(value)) return false;
        out.push_back(value);
        token.clear();
        return true;
    };
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            if (!flush()) return std::nullopt;
            // No shape needs more than four numbers, so longer input is given up early.
            if (out.size() > 4) return std::nullopt;
        } else {
            token += c;
            if (token.size() > 32) return std::nullopt;
        }
    }
    if (!flush()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> parsePlistSize(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Size((*n)[0], (*n)[1]);
}

std::optional<Rect> parsePlistRect(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 4) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

}  // namespace eng
