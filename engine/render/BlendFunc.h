/*
 * Pairs a source and a destination factor in one small value, so that a draw can carry its blend
 * and two draws can be compared with ==.
 */
#pragma once

#include <cstdint>

namespace eng {

// Source and destination blend factors, in the graphics API's numbering.
struct BlendFunc {
    static constexpr uint32_t ZERO = 0;
    static constexpr uint32_t ONE = 1;
    static constexpr uint32_t SRC_ALPHA = 0x0302;
    static constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;

    uint32_t src = SRC_ALPHA;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc alphaNonPremultiplied() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaPremultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    // The destination keeps its full value, so this blend never darkens.
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
};

}  // namespace eng
