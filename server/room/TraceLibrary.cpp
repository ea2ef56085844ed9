/*
 * Parses a binary library of numbered paths into memory and answers lookups by path number. Each
 * load first discards the previous contents, then stores the points by number and sorts the
 * numbers into separate lists by range. The lookups read those same containers, so their answers
 * change with the next load.
 */
#include "server/room/TraceLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "server/transport/ByteReader.h"
#include "server/transport/ServerLog.h"

namespace fishserver {

bool TraceLibrary::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ServerLog::error("paths: cannot read \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadBytes(bytes);
}

bool TraceLibrary::loadBytes(const std::vector<uint8_t>& bytes) {
    points_.clear();
    crossing_.clear();
    drift_.clear();
    second_.clear();
    empty_.clear();
    std::set<int32_t> seen;  // an empty record still claims its number, as in the client
    size_t offset = 0;
    // The offset never passes the end, so this unsigned subtraction cannot wrap; fewer than 8
    // trailing bytes are ignored.
    while (bytes.size() - offset >= 8) {
        ByteReader head(std::span<const uint8_t>(bytes).subspan(offset, 8));
        const int32_t number = head.i32();
        const int32_t raw = head.i32();
        const int32_t count = raw < 0 ? 0 : raw;
        const size_t pointBytes = static_cast<size_t>(count) * 12;
        // A count of 2 needs 24 bytes; if only 20 follow the header, parsing stops and the earlier
        // records stay.
        if (pointBytes > bytes.size() - offset - 8) break;  // incomplete last record
        ByteReader body(std::span<const uint8_t>(bytes).subspan(offset + 8, pointBytes));
        // Advancing before the checks below lets a skipped record still move the loop on to the
        // next header.
        offset += 8 + pointBytes;
        // The first record with a number wins.
        if (!seen.insert(number).second) continue;
        if (count == 0) {
            empty_.push_back(number);
            continue;
        }
        std::vector<PathPoint>& points = points_[number];
        points.resize(static_cast<size_t>(count));
        for (PathPoint& p : points) {
            p.x = body.f32();
            p.y = body.f32();
            p.angle = body.f32();
        }
        if (number >= kFirstSecondPath) {
            second_.push_back(number);
        } else if (number >= kFirstDrift && number <= kLastDrift) {
            drift_.push_back(number);
        } else {
            crossing_.push_back(number);
        }
    }
    if (crossing_.empty()) ServerLog::error("paths: the library has no first paths");
    return !crossing_.empty();
}

int32_t TraceLibrary::length(int32_t path) const {
    auto it = points_.find(path);
    return it == points_.end() ? 0 : static_cast<int32_t>(it->second.size());
}

// The pointer goes stale at the next load, which clears the map.
const std::vector<PathPoint>* TraceLibrary::points(int32_t path) const {
    auto it = points_.find(path);
    return it == points_.end() ? nullptr : &it->second;
}

// Counts up past numbers in use: if 999999 is taken, it tries 1000000.
int32_t TraceLibrary::missingPath() const {
    int32_t number = 999999;
    while (points_.count(number) || std::find(empty_.begin(), empty_.end(), number) != empty_.end()) ++number;
    return number;
}

}  // namespace fishserver
