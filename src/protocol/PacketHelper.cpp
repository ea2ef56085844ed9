/*
 * Writes and reads extension blocks, each a 4-byte head directly followed by its data, through a
 * cursor that moves only past blocks that fit whole.
 */
#include "protocol/PacketHelper.h"

#include <cstring>

bool CSendPacketHelper::AddPacket(const void* data, uint16_t size, uint16_t type) {
    // Summed as size_t so that 16-bit values cannot wrap: capacity 100 at position 90 takes at
    // most 6 data bytes.
    if (size_t(position_) + size + sizeof(tagDataDescribe) > capacity_) return false;
    const tagDataDescribe head{size, type};
    std::memcpy(buffer_ + position_, &head, sizeof(head));
    if (size) std::memcpy(buffer_ + position_ + sizeof(head), data, size);
    position_ = static_cast<uint16_t>(position_ + size + sizeof(head));
    return true;
}

const void* CRecvPacketHelper::GetData(tagDataDescribe& describe) {
    // The head must lie wholly inside the record before it is read.
    if (buffer_ && size_t(position_) + sizeof(tagDataDescribe) <= size_) {
        std::memcpy(&describe, buffer_ + position_, sizeof(describe));
        size_t end = size_t(position_) + sizeof(tagDataDescribe) + describe.wDataSize;
        if (end <= size_) {
            const uint8_t* data = buffer_ + position_ + sizeof(tagDataDescribe);
            position_ = static_cast<uint16_t>(end);
            // An empty block has moved the cursor too, so callers tell it from the end by the
            // type.
            return describe.wDataSize ? data : nullptr;
        }
    }
    describe = tagDataDescribe{0, 0};
    return nullptr;
}
