/*
 * Fills a packet from the caller's bytes; copying goes through the main constructor, so each
 * packet owns separate memory.
 */
#include "net/XData.h"

#include <cstring>

CXData::CXData(const uint8_t* bytes, uint16_t length, _DataType type)
    : type_(type), length_(length), data_(new uint8_t[size_t{length} + 1]) {
    if (bytes != nullptr && length > 0) std::memcpy(data_.get(), bytes, length);
    data_[length] = 0;
}

CXData::CXData(const CXData& other) : CXData(other.getData(), other.length_, other.type_) {}
