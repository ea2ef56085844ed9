#include "server/transport/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace fishserver {

ByteWriter& ByteWriter::u8(uint8_t v) {
    data_.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::u16(uint16_t v) {
    data_.push_back(static_cast<uint8_t>(v));
    data_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::i64(int64_t v) {
    const auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) data_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
}

ByteWriter& ByteWriter::zeros(size_t n) {
    data_.insert(data_.end(), n, 0);
    return *this;
}

ByteWriter& ByteWriter::bytes(std::span<const uint8_t> data) {
    data_.insert(data_.end(), data.begin(), data.end());
    return *this;
}

ByteWriter& ByteWriter::ucs2(std::string_view utf8, size_t units) {
    if (units == 0) return *this;
    const std::u16string text = utf8ToUcs2(utf8);
    const size_t n = std::min(text.size(), units - 1);
    for (size_t i = 0; i < n; ++i) u16(text[i]);
    return zeros(2 * (units - n));
}

void ByteWriter::patchU32(size_t offset, uint32_t v) {
    if (offset + 4 > data_.size()) return;
    for (int i = 0; i < 4; ++i) data_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 for a stray byte.
size_t sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::u16string utf8ToUcs2(std::string_view utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const size_t len = sequenceLength(lead);
        if (len == 0 || i + len > utf8.size()) {
            out.push_back(u'?');
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        out.push_back(cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
        i += len;
    }
    return out;
}

std::string ucs2ToUtf8(std::u16string_view units) {
    std::string out;
    for (char16_t c : units) {
        if (c == 0) break;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace fishserver
