#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fishserver {

// Bounded reader of a received record: reading past the end yields zeros and
// marks the read as short, so a truncated record never reads outside its bytes.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int64_t i64();
    float f32();
    void skip(size_t n);
    // A zero-terminated UCS-2 field of `units` units, as UTF-8 (stops at the terminator
    // or the field's end, whichever comes first).
    std::string ucs2(size_t units);
    std::span<const uint8_t> bytes(size_t n);

    bool shortRead() const { return short_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }

private:
    uint64_t little(size_t width);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool short_ = false;
};

}  // namespace fishserver
