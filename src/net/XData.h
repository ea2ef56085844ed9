#pragma once

#include <cstdint>
#include <memory>

#include "net/DataType.h"

// One queued packet: an owned copy of its bytes followed by one zero byte.
class CXData {
public:
    CXData(const uint8_t* bytes, uint16_t length, _DataType type);
    CXData(const CXData& other);
    CXData& operator=(const CXData&) = delete;

    _DataType getType() const { return type_; }
    uint16_t getLength() const { return length_; }
    const uint8_t* getData() const { return data_.get(); }
    uint8_t* getData() { return data_.get(); }
    // Present in the record; not filled for received or waiting packets.
    uint16_t mainCmd = 0;
    uint16_t subCmd = 0;

private:
    _DataType type_;
    uint16_t length_;
    std::unique_ptr<uint8_t[]> data_;
};
