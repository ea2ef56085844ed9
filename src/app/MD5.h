#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321). Passwords travel as the upper-case hexadecimal
// text of their digest.
class CMD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    CMD5();
    void update(const void* data, size_t size);
    // Pads, returns the digest and leaves the object ready for a new message.
    Digest finish();

    static Digest digest(const void* data, size_t size);
    // Fills the shared 33-byte digest buffer with the 32 upper-case hexadecimal
    // digits of the text's digest ("%02X" per byte, byte 0 first) and returns it.
    // Main thread only; the next call overwrites it.
    static const char* digestText(const char* text);

private:
    void reset();
    void transform(const uint8_t block[64]);

    std::array<uint32_t, 4> state_{};
    uint64_t length_ = 0;  // bytes hashed so far
    std::array<uint8_t, 64> block_{};
};
