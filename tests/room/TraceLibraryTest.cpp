/*
 * Checks how CTraceLibrary parses path-file bytes and how it composes a fish's trace from the
 * paths it holds. The bytes come from TraceBytes or from the file at FISH_TRACE_DATA; the tests
 * read them and compare the report with what the library then finds. The composing tests share
 * composingLibrary. Each test builds its own library, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "room/CTraceLibrary.h"
#include "room/TraceBytes.h"

namespace {

using roomtest::libraryOf;
using roomtest::rampPath;
using roomtest::TraceBytes;

// A file that cannot be opened gives an empty vector, so the caller asserts on that before it
// judges the contents.
std::vector<uint8_t> generatedFile() {
    std::ifstream in(FISH_TRACE_DATA, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives 0 for a number Find does not know. A fatal check on this length therefore also guards a
// later dereference of Find's result.
size_t lengthOf(const CTraceLibrary& library, int32_t path) {
    const CTraceLibrary::Points* points = library.Find(path);
    return points ? points->size() : 0;
}

TEST(TraceLibraryTest, ReadsTheGeneratedFile) {
    const std::vector<uint8_t> bytes = generatedFile();
    ASSERT_FALSE(bytes.empty());
    CTraceLibrary library;
    const CTraceReadReport report = library.Read(bytes);
    // The generator writes first paths 0 .. 179 and second paths 1000 .. 1015.
    EXPECT_EQ(report.paths, 196u);
    EXPECT_EQ(report.empty, 0u);
    EXPECT_EQ(report.repeated, 0u);
    EXPECT_FALSE(report.truncated);
    for (int32_t path = 0; path < 180; ++path) EXPECT_GT(lengthOf(library, path), 1u) << path;
    // Circles of 120 + 20 i points, figure eights of 240 + 40 i points.
    EXPECT_EQ(lengthOf(library, 1000), 120u);
    // 1011 is circle i = 11: 120 + 20 * 11 = 340. The figure eights count from 1012, so 1015 is i
    // = 3: 240 + 40 * 3 = 360.
    EXPECT_EQ(lengthOf(library, 1011), 340u);
    EXPECT_EQ(lengthOf(library, 1012), 240u);
    EXPECT_EQ(lengthOf(library, 1015), 360u);
    EXPECT_EQ(library.Find(180), nullptr);
    EXPECT_EQ(library.Find(1016), nullptr);
}

TEST(TraceLibraryTest, ARecordPastTheEndIsNotReadAndEndsTheFile) {
    TraceBytes file;
    // Record 2 claims ten points and brings two. None of it may be kept, while record 1 before it
    // stays.
    file.record(1, rampPath(2, 0, 1, 0, 1, 0, 0)).header(2, 10).points(rampPath(2, 5, 1, 5, 1, 0, 0));
    CTraceLibrary library;
    const CTraceReadReport report = library.Read(file.bytes);
    EXPECT_TRUE(report.truncated);
    EXPECT_EQ(report.paths, 1u);
    EXPECT_EQ(lengthOf(library, 1), 2u);
    EXPECT_EQ(library.Find(2), nullptr);
}

TEST(TraceLibraryTest, AHugeCountIsRefusedWithoutReading) {
    // 178956971, the middle count, is the smallest whose product with 12 (2147483652) exceeds
    // INT32_MAX. A size computed in 32 bits would wrap there and could pass a bounds check,
    // although only 64 bytes follow the header.
    for (int32_t count : {INT32_MAX, INT32_MAX / 12 + 1, 1 << 28}) {
        TraceBytes file;
        file.record(1, rampPath(1, 0, 0, 0, 0, 0, 0)).header(2, count).raw(64);
        CTraceLibrary library;
        const CTraceReadReport report = library.Read(file.bytes);
        EXPECT_TRUE(report.truncated) << count;
        EXPECT_EQ(report.paths, 1u) << count;
        EXPECT_EQ(library.Find(2), nullptr) << count;
    }
}

TEST(TraceLibraryTest, AZeroOrNegativeCountClaimsItsNumberAndTheNextRecordFollows) {
    TraceBytes file;
    // The empty records are 5 and 7, the repeat is the second 5. That repeat's three points must
    // still be stepped over, or the header of 7 would be read from inside them.
    file.header(5, 0)
        .record(6, rampPath(1, 1, 0, 2, 0, 3, 0))
        .record(5, rampPath(3, 0, 1, 0, 1, 0, 0))  // 5 is taken by the empty record
        .header(7, -3)
        .record(8, rampPath(2, 9, 1, 9, 1, 0, 0));
    CTraceLibrary library;
    const CTraceReadReport report = library.Read(file.bytes);
    EXPECT_EQ(report.empty, 2u);
    EXPECT_EQ(report.repeated, 1u);
    EXPECT_FALSE(report.truncated);
    EXPECT_EQ(library.Find(5), nullptr);
    EXPECT_EQ(library.Find(7), nullptr);
    EXPECT_EQ(lengthOf(library, 6), 1u);
    ASSERT_EQ(lengthOf(library, 8), 2u);
    EXPECT_EQ((*library.Find(8))[1], (FPointAngle{10, 10, 0}));
}

TEST(TraceLibraryTest, ATruncatedHeaderIsIgnored) {
    // One byte, a whole number without its count, and one byte less than the 8-byte header.
    for (size_t tail : {1u, 4u, 7u}) {
        TraceBytes file;
        file.record(1, rampPath(1, 4, 0, 5, 0, 6, 0)).raw(tail);
        CTraceLibrary library;
        const CTraceReadReport report = library.Read(file.bytes);
        EXPECT_TRUE(report.truncated) << tail;
        EXPECT_EQ(report.paths, 1u) << tail;
        EXPECT_EQ((*library.Find(1))[0], (FPointAngle{4, 5, 6})) << tail;
    }
}

TEST(TraceLibraryTest, TheFirstRecordOfANumberStands) {
    TraceBytes file;
    // The two records differ in length and in values, so both checks below show which one stood.
    file.record(3, rampPath(2, 1, 0, 1, 0, 1, 0)).record(3, rampPath(4, 2, 0, 2, 0, 2, 0));
    CTraceLibrary library;
    EXPECT_EQ(library.Read(file.bytes).repeated, 1u);
    ASSERT_EQ(lengthOf(library, 3), 2u);
    EXPECT_EQ((*library.Find(3))[0], (FPointAngle{1, 1, 1}));
}

TEST(TraceLibraryTest, ReadingAgainReplacesTheLibrary) {
    TraceBytes first;
    first.record(1, rampPath(1, 0, 0, 0, 0, 0, 0));
    CTraceLibrary library = libraryOf(first);
    // No bytes at all is a complete file of zero records, not a truncated one, and the old path 1
    // must go rather than be merged.
    const CTraceReadReport report = library.Read({});
    EXPECT_EQ(report.paths, 0u);
    EXPECT_FALSE(report.truncated);
    EXPECT_TRUE(library.empty());
}

struct PosCase {
    int32_t path, index;
    bool found;
    float expectedX;
};

TEST(TraceLibraryTest, GetTracePosWrapsTheIndex) {
    TraceBytes file;
    file.record(1, rampPath(3, 10, 1, 0, 0, 0, 0)).header(2, 0);
    const CTraceLibrary library = libraryOf(file);
    // Path 1 has x = 10, 11, 12. Index 5 wraps to 2, and -1 is the last point. INT_MIN % 3 is -2
    // in C++, which plus 3 gives index 1, so x = 11.
    const PosCase cases[] = {
        {1, 0, true, 10},  {1, 2, true, 12},       {1, 3, true, 10}, {1, 5, true, 12},
        {1, -1, true, 12}, {1, INT_MIN, true, 11}, {9, 0, false, 0}, {2, 0, false, 0},
    };
    for (const PosCase& c : cases) {
        // The -1 values must survive when the path is unknown or empty, because a failed lookup
        // leaves the output alone.
        FPointAngle point{-1, -1, -1};
        EXPECT_EQ(library.GetTracePos(c.path, c.index, point), c.found) << c.path << " " << c.index;
        EXPECT_FLOAT_EQ(point.x, c.found ? c.expectedX : -1) << c.path << " " << c.index;
    }
}

// First path 1: 500 points (i, 0, 0.5); second path 2: 120 points (0, 1000 + j,
// 0.001 j); path 3 has no points; path -1 is in the file but -1 still means none.
CTraceLibrary composingLibrary() {
    TraceBytes file;
    file.record(1, rampPath(500, 0, 1, 0, 0, 0.5f, 0))
        .record(2, rampPath(120, 0, 0, 1000, 1, 0, 0.001f))
        .header(3, 0)
        .record(-1, rampPath(5, 7, 0, 7, 0, 7, 0));
    return libraryOf(file);
}

TEST(TraceLibraryTest, ASecondPathDisplacesAndTurnsTheFirstCyclically) {
    const CTraceLibrary library = composingLibrary();
    CBuiltTrace built;
    // The second start, 130, lies beyond the second path's 120 points, so composing begins at 130
    // % 120 = 10.
    ASSERT_TRUE(library.BuildFishTrace({0.25f, 1, {100, 200}, 2, 130, 42}, built));
    ASSERT_EQ(built.points.size(), 500u);
    for (size_t i = 0; i < built.points.size(); ++i) {
        // Positions add up and the angle is the second path's. For i = 0, j = 10 this gives x =
        // 100, y = 200 + 1000 + 10 = 1210 and angle 0.01; at i = 110, j is back at 0.
        const size_t j = (10 + i) % 120;
        ASSERT_EQ(built.points[i], (FPointAngle{100.0f + i, 200.0f + 1000 + j, 0.001f * j})) << i;
    }
    EXPECT_EQ(built.start, (FPoint{100, 1210}));
    EXPECT_EQ(built.request.secondPath, 2);
    // The request comes back with the start as asked, not reduced to 10.
    EXPECT_EQ(built.request.secondStart, 130);
    EXPECT_EQ(built.request.fishId, 42);
    EXPECT_FLOAT_EQ(built.request.delay, 0.25f);
}

struct AloneCase {
    int32_t secondPath;
    const char* why;
};

// The three causes share one outcome: offset plus first path with its own angle 0.5. The returned
// request is normalised as well, so the start 17 becomes 0.
TEST(TraceLibraryTest, WithoutAUsableSecondPathTheFishFollowsTheFirstAlone) {
    const CTraceLibrary library = composingLibrary();
    const AloneCase cases[] = {{-1, "none named"}, {4242, "the library lacks it"}, {3, "it has no points"}};
    for (const AloneCase& c : cases) {
        CBuiltTrace built;
        ASSERT_TRUE(library.BuildFishTrace({0, 1, {5, 6}, c.secondPath, 17, 1}, built)) << c.why;
        ASSERT_EQ(built.points.size(), 500u) << c.why;
        EXPECT_EQ(built.points[0], (FPointAngle{5, 6, 0.5f})) << c.why;
        EXPECT_EQ(built.points[499], (FPointAngle{504, 6, 0.5f})) << c.why;
        EXPECT_EQ(built.start, (FPoint{5, 6})) << c.why;
        EXPECT_EQ(built.request.secondPath, -1) << c.why;
        EXPECT_EQ(built.request.secondStart, 0) << c.why;
    }
}

TEST(TraceLibraryTest, AMissingOrEmptyFirstPathBuildsNothing) {
    const CTraceLibrary library = composingLibrary();
    for (int32_t first : {9, 3}) {
        CBuiltTrace built;
        // A marker: if the request were copied before the first path is checked, 77 would turn
        // into 5.
        built.request.fishId = 77;
        EXPECT_FALSE(library.BuildFishTrace({0, first, {0, 0}, 2, 0, 5}, built)) << first;
        EXPECT_EQ(built.request.fishId, 77) << first;
        EXPECT_TRUE(built.points.empty()) << first;
    }
}

TEST(TraceLibraryTest, MergeTracesAppendsAndCanKeepTheFirstAngles) {
    const CTraceLibrary library = composingLibrary();
    // One point is already in the output, so 1 + 500 = 501 shows that merging appends instead of
    // replacing.
    CTraceLibrary::Points out{{-9, -9, -9}};
    // The true flag keeps the first path's angle 0.5; the second path's last point would otherwise
    // give 0.119.
    library.MergeTraces(1, 2, true, {0, 0}, -1, out);
    ASSERT_EQ(out.size(), 501u);
    EXPECT_EQ(out[0], (FPointAngle{-9, -9, -9}));
    // Start -1 is the second path's last point, then it wraps to 0.
    EXPECT_EQ(out[1], (FPointAngle{0, 1119, 0.5f}));
    EXPECT_EQ(out[2], (FPointAngle{1, 1000, 0.5f}));
    library.MergeTraces(9, 2, false, {0, 0}, 0, out);
    EXPECT_EQ(out.size(), 501u);
}

}  // namespace
