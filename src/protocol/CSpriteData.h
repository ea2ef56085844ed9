#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "net/DataType.h"

// One record of bytes with its kind and command numbers; the data is an owned
// copy followed by one zero byte. A record made from a text may carry an attached
// object: the record retains it for its whole life (a copy retains it too).
class CSpriteData : public eng::Ref {
public:
    // New objects owned by the caller.
    static CSpriteData* socketData(const void* bytes, uint16_t size, _DataType type);
    static CSpriteData* socketData(uint16_t main, uint16_t sub, const void* bytes, uint16_t size);
    static CSpriteData* socketData(const CSpriteData& other);
    static CSpriteData* socketData(const std::string& text, eng::Ref* object);
    // The same, autoreleased.
    static CSpriteData* spriteData(const void* bytes, uint16_t size, _DataType type);
    static CSpriteData* spriteData(uint16_t main, uint16_t sub, const void* bytes, uint16_t size);
    static CSpriteData* spriteData(const CSpriteData& other);
    static CSpriteData* spriteData(const std::string& text, eng::Ref* object);

    _DataType getDataType() const { return type_; }
    uint16_t getMainCmd() const { return main_; }
    uint16_t getSubCmd() const { return sub_; }
    uint16_t getDataSize() const { return size_; }
    const uint8_t* getData() const { return data_.data(); }
    uint8_t* getData() { return data_.data(); }
    // The attached object, or null; valid while the record lives.
    eng::Ref* getObject() const { return object_.get(); }

private:
    CSpriteData(_DataType type, uint16_t main, uint16_t sub, const void* bytes, uint16_t size);

    _DataType type_;
    uint16_t main_;
    uint16_t sub_;
    uint16_t size_;
    std::vector<uint8_t> data_;
    eng::RefPtr<eng::Ref> object_;
};
