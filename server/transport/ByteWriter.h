#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fishserver {

// Appends little-endian fields to a growing record. The server builds every
// record it sends with this writer, field by field at the documented offsets.
class ByteWriter {
public:
    ByteWriter& u8(uint8_t v);
    ByteWriter& u16(uint16_t v);
    ByteWriter& u32(uint32_t v);
    ByteWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    ByteWriter& i64(int64_t v);
    ByteWriter& f32(float v);
    ByteWriter& zeros(size_t n);
    ByteWriter& bytes(std::span<const uint8_t> data);
    // UTF-8 text as a zero-terminated UCS-2 field of exactly `units` units (cut to fit).
    ByteWriter& ucs2(std::string_view utf8, size_t units);
    // Overwrites a 32-bit field written earlier (counts known only at the end).
    void patchU32(size_t offset, uint32_t v);

    size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t> take() { return std::move(data_); }

private:
    std::vector<uint8_t> data_;
};

// UTF-8 <-> UCS-2 for the server's own texts (characters outside the BMP become '?').
std::u16string utf8ToUcs2(std::string_view utf8);
std::string ucs2ToUtf8(std::u16string_view units);

}  // namespace fishserver
