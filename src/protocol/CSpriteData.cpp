/*
 * Makes byte records in two families: socketData returns an object the caller owns, and spriteData
 * passes the same object through autorelease. Every record is built by the one private
 * constructor, which copies the bytes, so the source buffer may go once the call returns.
 */
#include "protocol/CSpriteData.h"

#include <cstring>

// size_ must stay declared before data_, because the buffer length is computed from it. Null bytes
// give size 0 and a buffer of one zero byte; size 65535 gives 65536 bytes, as the sum is unsigned
// int and does not wrap.
CSpriteData::CSpriteData(_DataType type, uint16_t main, uint16_t sub, const void* bytes, uint16_t size)
    : type_(type), main_(main), sub_(sub), size_(bytes ? size : 0), data_(size_ + 1u, 0) {
    if (size_) std::memcpy(data_.data(), bytes, size_);
}

CSpriteData* CSpriteData::socketData(const void* bytes, uint16_t size, _DataType type) {
    return new CSpriteData(type, 0, 0, bytes, size);
}

CSpriteData* CSpriteData::socketData(uint16_t main, uint16_t sub, const void* bytes, uint16_t size) {
    // Command records get the same kind as text records, so the kind alone does not tell them
    // apart.
    return new CSpriteData(kDataTypeTextObject, main, sub, bytes, size);
}

CSpriteData* CSpriteData::socketData(const CSpriteData& other) {
    auto* copy = new CSpriteData(other.type_, other.main_, other.sub_, other.getData(), other.size_);
    copy->object_ = other.object_;
    return copy;
}

CSpriteData* CSpriteData::socketData(const std::string& text, eng::Ref* object) {
    auto* data = new CSpriteData(kDataTypeTextObject, 0, 0, text.data(), static_cast<uint16_t>(text.size()));
    data->object_ = object;
    return data;
}

CSpriteData* CSpriteData::spriteData(const void* bytes, uint16_t size, _DataType type) {
    return static_cast<CSpriteData*>(socketData(bytes, size, type)->autorelease());
}

CSpriteData* CSpriteData::spriteData(uint16_t main, uint16_t sub, const void* bytes, uint16_t size) {
    return static_cast<CSpriteData*>(socketData(main, sub, bytes, size)->autorelease());
}

CSpriteData* CSpriteData::spriteData(const CSpriteData& other) {
    return static_cast<CSpriteData*>(socketData(other)->autorelease());
}

CSpriteData* CSpriteData::spriteData(const std::string& text, eng::Ref* object) {
    return static_cast<CSpriteData*>(socketData(text, object)->autorelease());
}
