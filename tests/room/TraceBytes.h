/*
 * Builds path-file images in memory for tests. Chained calls append to one growing byte vector,
 * and libraryOf hands that vector to a CTraceLibrary. record keeps count and points in step, while
 * header, points and raw used apart can make counts that disagree with the data.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "room/CTraceLibrary.h"
#include "room/FPoint.h"

namespace roomtest {

// Path-file bytes written by hand: records of (number, count, points).
class TraceBytes {
public:
    TraceBytes& header(int32_t number, int32_t count) {
        put(number);
        put(count);
        return *this;
    }
    TraceBytes& points(const std::vector<FPointAngle>& points) {
        for (const FPointAngle& p : points) {
            put(p.x);
            put(p.y);
            put(p.angle);
        }
        return *this;
    }
    TraceBytes& record(int32_t number, const std::vector<FPointAngle>& path) {
        return header(number, static_cast<int32_t>(path.size())).points(path);
    }
    TraceBytes& raw(size_t count, uint8_t value = 0xab) {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }

    std::vector<uint8_t> bytes;

private:
    // Appends the value's own memory bytes, so width and byte order are the host's; header's two
    // int32_t make 8 bytes.
    template <typename T>
    void put(T value) {
        uint8_t buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));
        bytes.insert(bytes.end(), buffer, buffer + sizeof(T));
    }
};

// count points with x = x0 + i * dx, y = y0 + i * dy, angle = a0 + i * da.
inline std::vector<FPointAngle> rampPath(int count, float x0, float dx, float y0, float dy, float a0,
                                         float da) {
    std::vector<FPointAngle> path;
    for (int i = 0; i < count; ++i) path.push_back({x0 + i * dx, y0 + i * dy, a0 + i * da});
    return path;
}

// Drops the read report, so a test that checks it calls Read itself.
inline CTraceLibrary libraryOf(const TraceBytes& file) {
    CTraceLibrary library;
    library.Read(file.bytes);
    return library;
}

}  // namespace roomtest
