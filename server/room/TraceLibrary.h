#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fishserver {

// One point of a path: where a fish stands in that frame (x to the right, y downwards from the
// field's top edge) and its heading in radians.
struct PathPoint {
    float x = 0;
    float y = 0;
    float angle = 0;
};

// The paths of "TraceData.dat", the library the clients load. The server schedules fish by
// path number and follows them along their points (one point per frame at 60 frames per
// second) to know which fish are on the field at a given moment.
//
// Numbering (made by tools/make_trace_data.py): first paths below 1000 —
// 0..39 lines, 40..79 arcs, 80..119 waves, 120..159 loops, 160..179 slow drifts
// that carry a second path; second paths (cyclic displacements) from 1000.
class TraceLibrary {
public:
    static constexpr int32_t kFirstSecondPath = 1000;
    static constexpr int32_t kFirstDrift = 160;
    static constexpr int32_t kLastDrift = 179;

    // Reads the file; records that run past its end are ignored and a repeated
    // number keeps its first record, as the client does (an empty first record
    // leaves the number without points: no fish is sent on it).
    bool load(const std::string& path);
    bool loadBytes(const std::vector<uint8_t>& bytes);

    size_t pathCount() const { return points_.size(); }
    int32_t length(int32_t path) const;  // 0 when missing or empty
    // The points of a path with at least one point; null otherwise.
    const std::vector<PathPoint>* points(int32_t path) const;
    const std::vector<int32_t>& crossingPaths() const { return crossing_; }
    const std::vector<int32_t>& driftPaths() const { return drift_; }
    const std::vector<int32_t>& secondPaths() const { return second_; }
    // Numbers whose first record has no points (a client cannot index them).
    const std::vector<int32_t>& emptyPaths() const { return empty_; }
    // A number the library lacks.
    int32_t missingPath() const;

private:
    std::map<int32_t, std::vector<PathPoint>> points_;
    std::vector<int32_t> crossing_;
    std::vector<int32_t> drift_;
    std::vector<int32_t> second_;
    std::vector<int32_t> empty_;
};

}  // namespace fishserver
