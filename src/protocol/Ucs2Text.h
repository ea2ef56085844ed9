#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/WireText.h"

// A UCS-2 text of N units held by the client (aligned, zero-terminated when the
// text is shorter than N; a text from the wire may fill all N units).
template <size_t N>
using Ucs2 = std::array<uint16_t, N>;

// UTF-8 of the first `count` units, stopping at a zero unit; never reads past
// `count`. With a byte limit, stops before a unit whose encoding would exceed it.
std::string ucs2ToUtf8(const uint16_t* units, size_t count, size_t byteLimit = SIZE_MAX);
// The UCS-2 text that follows a 32-bit result code in a failure record, read
// within the record's size (an odd last byte is not read); UTF-8 of at most
// byteLimit bytes.
std::string describeTextAfterCode(const void* record, size_t size, size_t byteLimit = SIZE_MAX);
// Fills `out` (count units, zeroed first) with at most count - 1 units.
void utf8ToUcs2(const std::string& text, uint16_t* out, size_t count);

template <size_t N>
std::string toUtf8(const Ucs2<N>& text, size_t byteLimit = SIZE_MAX) {
    return ucs2ToUtf8(text.data(), N, byteLimit);
}
template <size_t N>
std::string toUtf8(const WireText<N>& text, size_t byteLimit = SIZE_MAX) {
    return toUtf8(text.units(), byteLimit);
}
template <size_t N>
Ucs2<N> toUcs2(const std::string& text) {
    Ucs2<N> out{};
    utf8ToUcs2(text, out.data(), N);
    return out;
}
template <size_t N>
WireText<N> toWireText(const std::string& text) {
    WireText<N> out{};
    out.assign(toUcs2<N>(text));
    return out;
}
// Units of one text copied into another size: cut, or zero-filled.
template <size_t To, size_t From>
Ucs2<To> resized(const Ucs2<From>& text) {
    Ucs2<To> out{};
    for (size_t i = 0; i < To && i < From; ++i) out[i] = text[i];
    return out;
}
