#pragma once

#include <cstdint>

#include "protocol/SharedRecords.h"

// Writes extension blocks (head, then data) after the fixed part of a record.
class CSendPacketHelper {
public:
    CSendPacketHelper(void* buffer, uint16_t capacity)
        : buffer_(static_cast<uint8_t*>(buffer)), capacity_(capacity) {}

    // False, and nothing written, when the block does not fit.
    bool AddPacket(const void* data, uint16_t size, uint16_t type);
    uint16_t GetDataSize() const { return position_; }

private:
    uint8_t* buffer_;
    uint16_t capacity_;
    uint16_t position_ = 0;
};

// Reads extension blocks one after another, never past the record's end.
class CRecvPacketHelper {
public:
    CRecvPacketHelper(const void* buffer, uint16_t size)
        : buffer_(static_cast<const uint8_t*>(buffer)), size_(size) {}

    // The next block's data (null for an empty block) and its head in describe;
    // at the end, or for a block that runs past the end, describe is zeroed
    // (type 0) and null returned.
    const void* GetData(tagDataDescribe& describe);

private:
    const uint8_t* buffer_;
    uint16_t size_;
    uint16_t position_ = 0;
};
