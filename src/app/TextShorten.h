#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/TextConvert.h"

// Shortening of nicknames and of label texts so they fit their places on screen.

// A nickname with any non-ASCII byte and 7 or more bytes keeps its first 5
// characters, any other of 9 or more bytes its first 7; both then get "...".
std::string defineNickName(const uint16_t* nickName, size_t maxUnits);
template <Ucs2Pointer P>
std::string defineNickName(P&& nickName) {
    return defineNickName(nickName, SIZE_MAX);
}
template <size_t N>
std::string defineNickName(const uint16_t (&field)[N]) {
    return defineNickName(field, N);
}

// Width of a text as a label; the default measures with the engine's TTF metrics
// in the default font at size 8.
using TextWidthFn = std::function<float(const std::string&)>;

// The text when it fits maxWidth; otherwise the shortest prefix whose width plus
// that of "..." reaches maxWidth, followed by "...".
std::string interceptString(const std::string& text, float maxWidth);
std::string interceptString(const std::string& text, float maxWidth, const TextWidthFn& widthOf);
