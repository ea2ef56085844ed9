#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "room/FPoint.h"
#include "room/FishTraceInfoEx.h"

// A fish's path as the builder composed it.
struct CBuiltTrace {
    // The request; its second path reads -1 and its start 0 when the library lacks
    // the second path it named.
    FishTraceInfoEx request;
    FPoint start;                     // where the fish is placed before it walks
    std::vector<FPointAngle> points;  // as many as the first path has
};

// What reading a path file met, for the log and the tests.
struct CTraceReadReport {
    size_t paths = 0;        // paths in the library
    size_t empty = 0;        // records of no points (their numbers stay missing)
    size_t repeated = 0;     // later records of a number already read
    bool truncated = false;  // the file ended inside a record (that record is ignored)
};

// The path library: path number -> points. Filled once, then only read, from
// any thread. Every path it holds has at least one point.
class CTraceLibrary {
public:
    using Points = std::vector<FPointAngle>;

    // Reads "TraceData.dat" records back to back: i32 number, i32 count n (a
    // negative count reads as 0), n x (f32 x, f32 y, f32 angle). A record of no
    // points claims its number without a path and the next record follows it; a
    // record that runs past the end is not read and ends the file, since nothing
    // could follow it; when a number repeats, the first record stands.
    CTraceReadReport Read(std::span<const uint8_t> bytes);

    // The path, or null when the library lacks it.
    const Points* Find(int32_t path) const;
    const std::map<int32_t, Points>& paths() const { return paths_; }
    size_t size() const { return paths_.size(); }
    bool empty() const { return paths_.empty(); }

    // The point at index modulo the path's length; false when the path is missing.
    bool GetTracePos(int32_t path, int32_t index, FPointAngle& out) const;
    // Appends one point per point of the first path: first[i] + offset, plus
    // second[j] with j running cyclically from secondStart when the second path
    // is there; the angle is second[j]'s, or first[i]'s without a second path or
    // with useFirstAngles. Nothing when the first path is missing.
    void MergeTraces(int32_t first, int32_t second, bool useFirstAngles, FPoint offset, int32_t secondStart,
                     Points& out) const;
    // The fish's whole path; false (out untouched) when the first path is missing.
    bool BuildFishTrace(const FishTraceInfoEx& request, CBuiltTrace& out) const;

private:
    std::map<int32_t, Points> paths_;
};

// index modulo length, in [0, length) also for a negative index; 0 for a length of 0.
size_t wrapIndex(int64_t index, size_t length);
