#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A UCS-2 text of N units as it lies inside a packed wire record: bytes, so the
// record keeps alignment 1 and nothing ever takes a misaligned pointer into it.
template <size_t N>
struct WireText {
    static constexpr size_t kUnits = N;
    using Units = std::array<uint16_t, N>;

    uint8_t bytes[N * 2];

    // All N units as they came; a sender may have left out the terminator.
    Units units() const {
        Units out{};
        std::memcpy(out.data(), bytes, sizeof(bytes));
        return out;
    }
    uint16_t unit(size_t i) const {
        return i < N ? static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) : 0;
    }
    void assign(const Units& units) { std::memcpy(bytes, units.data(), sizeof(bytes)); }
    void clear() { std::memset(bytes, 0, sizeof(bytes)); }
};

static_assert(sizeof(WireText<33>) == 66 && alignof(WireText<33>) == 1);
