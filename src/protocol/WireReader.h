#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "wire records are little-endian and copied as they lie");

// Bounded reader over one received record: a span and a position. Reading past
// the end yields zeros and marks the read as short, so a handler can read its
// fields in order and then ask once whether the record was long enough.
class CWireReader {
public:
    CWireReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

    template <typename T>
    T read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        readBytes(&value, sizeof(T));
        return value;
    }

    // Copies n bytes; the part beyond the end is zero-filled.
    void readBytes(void* out, size_t n) {
        size_t available = remaining();
        size_t taken = std::min(n, available);
        if (taken) std::memcpy(out, data_ + pos_, taken);
        if (taken < n) {
            std::memset(static_cast<uint8_t*>(out) + taken, 0, n - taken);
            short_ = true;
        }
        pos_ += taken;
        if (taken < n) pos_ = size_;
    }

    void skip(size_t n) {
        if (n > remaining()) {
            short_ = true;
            pos_ = size_;
        } else {
            pos_ += n;
        }
    }

    // The unread bytes from the position on (never null for a non-empty record).
    const uint8_t* current() const { return data_ + pos_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    size_t size() const { return size_; }
    bool isShort() const { return short_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool short_ = false;
};

// Copies a received record into a zeroed struct: at most sizeof(T) bytes, the
// rest stays zero. True when the record held the whole struct.
template <typename T>
bool copyRecord(const void* data, size_t size, T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(&out), 0, sizeof(T));
    if (!data) return false;
    std::memcpy(static_cast<void*>(&out), data, std::min(size, sizeof(T)));
    return size >= sizeof(T);
}
