#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "server/room/TraceLibrary.h"
#include "server/transport/ByteWriter.h"

namespace {

struct Point {
    float x, y, angle;
};

std::map<int32_t, std::vector<Point>> readLibrary(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<int32_t, std::vector<Point>> paths;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        int32_t number = 0, count = 0;
        std::memcpy(&number, &bytes[at], 4);
        std::memcpy(&count, &bytes[at + 4], 4);
        at += 8;
        std::vector<Point> points(static_cast<size_t>(count));
        std::memcpy(points.data(), &bytes[at], points.size() * sizeof(Point));
        at += points.size() * sizeof(Point);
        paths[number] = points;
    }
    return paths;
}

// Heading of the move from b to a: clockwise on screen from swimming to the right, so a
// right-facing fish picture turned by it looks where it swims (path y grows downwards).
double heading(const Point& a, const Point& b) {
    const double right = a.x - b.x, down = a.y - b.y;
    return std::fmod(std::atan2(down, right) + 4 * M_PI, 2 * M_PI);
}

double angleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * M_PI);
    return std::min(d, 2 * M_PI - d);
}

bool outside(const Point& p) {
    return p.x < 0 || p.x > 1024 || p.y < 0 || p.y > 640;
}

TEST(TraceLibraryTest, GeneratedLibraryFollowsItsNumbering) {
    fishserver::TraceLibrary library;
    ASSERT_TRUE(library.load(FISH_TRACE_DATA));
    EXPECT_EQ(library.crossingPaths().size(), 160u);
    EXPECT_EQ(library.driftPaths().size(), 20u);
    EXPECT_EQ(library.secondPaths().size(), 16u);
    EXPECT_EQ(library.crossingPaths().front(), 0);
    EXPECT_EQ(library.secondPaths().front(), 1000);
}

TEST(TraceLibraryTest, HeadingsAreZeroSwimmingRightAndQuarterTurnSwimmingDown) {
    const auto paths = readLibrary(FISH_TRACE_DATA);
    const struct {
        int32_t path;  // line 0 crosses from the left edge to the right, line 1 from top to bottom
        double heading;
    } cases[] = {{0, 0.0}, {1, M_PI / 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(paths.count(c.path));
        const Point& mid = paths.at(c.path)[paths.at(c.path).size() / 2];
        EXPECT_LT(angleGap(mid.angle, c.heading), 0.6) << c.path;
    }
}

TEST(TraceLibraryTest, FirstPathsCrossTheFieldAndHeadingsFollowTheMotion) {
    const auto paths = readLibrary(FISH_TRACE_DATA);
    ASSERT_FALSE(paths.empty());
    for (const auto& [number, points] : paths) {
        ASSERT_GE(points.size(), 60u) << number;
        const bool cyclic = number >= 1000;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            ASSERT_LT(angleGap(points[i].angle, heading(points[i + 1], points[i])), 1e-3)
                << number << " @" << i;
            ASSERT_GE(points[i].angle, 0.0f);
            ASSERT_LT(points[i].angle, 2 * M_PI + 1e-4);
        }
        if (cyclic) {
            const Point& a = points.back();
            const Point& b = points.front();
            EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 10.0) << "second path " << number << " closes";
            continue;
        }
        EXPECT_TRUE(outside(points.front())) << number;
        EXPECT_TRUE(outside(points.back())) << number;
        const bool crosses =
            std::any_of(points.begin(), points.end(), [](const Point& p) { return !outside(p); });
        EXPECT_TRUE(crosses) << number;
    }
}

std::vector<uint8_t> record(int32_t number, int32_t count, size_t pointsWritten, float x) {
    fishserver::ByteWriter w;
    w.i32(number).i32(count);
    for (size_t i = 0; i < pointsWritten; ++i) w.f32(x).f32(0).f32(0);
    return w.take();
}

TEST(TraceLibraryTest, ReaderKeepsTheFirstOfTwinsAndIgnoresATruncatedTail) {
    std::vector<uint8_t> bytes;
    for (const auto& r : {record(3, 2, 2, 1.0f), record(3, 5, 5, 2.0f), record(7, -4, 0, 0.0f),
                          record(7, 2, 2, 0.0f), record(8, 9, 3, 0.0f)}) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    fishserver::TraceLibrary library;
    ASSERT_TRUE(library.loadBytes(bytes));
    EXPECT_EQ(library.length(3), 2);
    EXPECT_EQ(library.length(7), 0)
        << "a negative count reads as an empty path, which its twin does not replace";
    EXPECT_EQ(library.length(8), 0) << "points past the end are ignored";
    EXPECT_EQ(library.pathCount(), 1u);
    ASSERT_TRUE(library.points(3));
    EXPECT_FLOAT_EQ(library.points(3)->at(1).x, 1.0f);
    EXPECT_FALSE(library.points(7));
    EXPECT_EQ(library.emptyPaths(), (std::vector<int32_t>{7})) << "named, but no client can index it";
    const int32_t missing = library.missingPath();
    EXPECT_FALSE(library.points(missing));
    EXPECT_NE(missing, 7);
}

}  // namespace
