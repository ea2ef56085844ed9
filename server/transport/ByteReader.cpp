#include "server/transport/ByteReader.h"

#include <cstring>

#include "server/transport/ByteWriter.h"

namespace fishserver {

uint64_t ByteReader::little(size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        if (pos_ < data_.size()) {
            v |= static_cast<uint64_t>(data_[pos_]) << (8 * i);
        } else {
            short_ = true;
        }
        ++pos_;
    }
    return v;
}

uint8_t ByteReader::u8() {
    return static_cast<uint8_t>(little(1));
}
uint16_t ByteReader::u16() {
    return static_cast<uint16_t>(little(2));
}
uint32_t ByteReader::u32() {
    return static_cast<uint32_t>(little(4));
}
int64_t ByteReader::i64() {
    return static_cast<int64_t>(little(8));
}

float ByteReader::f32() {
    const uint32_t bits = u32();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ByteReader::skip(size_t n) {
    if (n > remaining()) short_ = true;
    pos_ += n;
}

std::string ByteReader::ucs2(size_t units) {
    std::u16string text;
    bool ended = false;
    for (size_t i = 0; i < units; ++i) {
        const auto c = static_cast<char16_t>(u16());
        if (c == 0) ended = true;
        if (!ended) text.push_back(c);
    }
    return ucs2ToUtf8(text);
}

std::span<const uint8_t> ByteReader::bytes(size_t n) {
    const size_t start = pos_ < data_.size() ? pos_ : data_.size();
    const size_t take = n < remaining() ? n : remaining();
    if (take < n) short_ = true;
    pos_ += n;
    return data_.subspan(start, take);
}

}  // namespace fishserver
