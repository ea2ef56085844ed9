#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace prototest {

// An explicit little-endian byte writer for records written out by hand, so a
// layout mistake in the client's structs cannot hide in the expected bytes.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return put(v, 2); }
    Bytes& u32(uint32_t v) { return put(v, 4); }
    Bytes& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
    Bytes& i64(int64_t v) { return put(static_cast<uint64_t>(v), 8); }
    // A UCS-2 field of `units` units: the text, then zeros.
    Bytes& ucs2(const std::u16string& text, size_t units) {
        for (size_t i = 0; i < units; ++i) u16(i < text.size() ? text[i] : 0);
        return *this;
    }
    Bytes& zeros(size_t n) {
        data_.insert(data_.end(), n, 0);
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // An extension block: size, type, data.
    Bytes& block(uint16_t type, const std::vector<uint8_t>& bytes) {
        u16(static_cast<uint16_t>(bytes.size())).u16(type);
        return raw(bytes);
    }

    const std::vector<uint8_t>& vec() const { return data_; }
    operator const std::vector<uint8_t>&() const { return data_; }  // NOLINT: convenience in tests
    size_t size() const { return data_.size(); }

private:
    Bytes& put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> data_;
};

// The 32-unit digest text (upper-case hex) as it travels: 32 digits and a terminator.
inline std::u16string digestText(const std::string& hex) {
    return std::u16string(hex.begin(), hex.end());
}

}  // namespace prototest
