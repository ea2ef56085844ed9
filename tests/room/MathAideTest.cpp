/*
 * Checks the room's geometry helpers, mostly with tables of cases: a test lists inputs beside the
 * expected result, loops over the rows and streams the inputs or a reason into the failure text,
 * so a failing row can be told from its neighbours. The helpers covered run from distance and
 * angle, through the aiming estimate and the straight track, to folding degrees into a range and
 * fast sine and cosine. The tests use no fixture and hand no state to one another, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "room/MathAide.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Shared by the distance and the angle test: expected is a length in the first and radians in the
// second.
struct DistanceCase {
    float x1, y1, x2, y2, expected;
};

TEST(MathAideTest, CalcDistance) {
    const DistanceCase cases[] = {
        {0, 0, 0, 0, 0},   {3, 4, 0, 0, 5}, {0, 0, 3, 4, 5},
        {-3, -4, 0, 0, 5}, {1, 1, 4, 5, 5}, {10, 0, -10, 0, 20},
    };
    for (const DistanceCase& c : cases)
        EXPECT_FLOAT_EQ(MathAide::CalcDistance(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << "," << c.y1 << ") (" << c.x2 << "," << c.y2 << ")";
}

TEST(MathAideTest, CalcAngleIsClockwiseFromUpTowardsPointOne) {
    // Straight up gives a whole turn rather than 0, and up-right gives 9/4 pi, which is pi / 4
    // plus a whole turn, while right gives plain pi / 2. Sine and cosine do not notice the extra
    // turn, but code that compares two such angles must allow for it.
    const DistanceCase cases[] = {
        {100, 0, 0, 0, kPi / 2},          // right
        {0, 100, 0, 0, 2 * kPi},          // straight up
        {0, -100, 0, 0, kPi},             // down
        {-100, 0, 0, 0, 3 * kPi / 2},     // left
        {5, 5, 5, 5, 0},                  // equal points
        {100, 100, 0, 0, 9 * kPi / 4},    // up and right
        {100, -100, 0, 0, 3 * kPi / 4},   // down and right
        {-100, -100, 0, 0, 5 * kPi / 4},  // down and left
        {-100, 100, 0, 0, 7 * kPi / 4},   // up and left
        {110, 20, 10, 20, kPi / 2},       // only the difference counts
    };
    for (const DistanceCase& c : cases)
        EXPECT_NEAR(MathAide::CalcAngle(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-5)
            << "(" << c.x1 << "," << c.y1 << ") from (" << c.x2 << "," << c.y2 << ")";
}

// Points one apart along the x axis from (100, 0): point i is at distance 100 + i
// from the origin (0, 0).
std::vector<FPointAngle> lineFromHundred(int count) {
    std::vector<FPointAngle> points;
    // The angle 0.1 * i marks the index, so a result's x and angle must belong to the same point:
    // x = 195 goes with 9.5.
    for (int i = 0; i < count; ++i) points.push_back({100.0f + i, 0, 0.1f * i});
    return points;
}

// start is an index into the points, tolerance a number of frames, and expectedX names the point
// chosen, at index expectedX - 100.
struct EstimateCase {
    int start;
    float speed;
    int tolerance;
    float expectedX;
    const char* why;
};

TEST(MathAideTest, EstimateTgtPosMeetsTheFishWhereFramesMatch) {
    const std::vector<FPointAngle> points = lineFromHundred(200);
    const EstimateCase cases[] = {
        // Speed 2: a shot needs trunc((100 + k) / 2) frames; k = 100 needs 100.
        // Speed 2: a shot needs trunc((100 + k) / 2) frames; k = 99 is the first
        // that needs k: trunc(199 / 2) = 99.
        {0, 2, 0, 199, "exact meeting point"},
        // Tolerance 2 accepts k = 95 first: trunc(195 / 2) = 97, |97 - 95| = 2.
        {0, 2, 2, 195, "tolerance takes the first within reach"},
        // From start 60 (x = 160) the frames exceed k by trunc((160 - k) / 2), which
        // stays above 0 up to the end of the list (k = 139).
        {60, 2, 0, 160, "no match keeps points[start]"},
        // Speed 1000: every point is 0 frames away, k = 0 matches at once.
        {10, 1000, 0, 110, "a fast shot meets the fish where it is"},
        {0, 0, 2, 100, "zero speed never matches"},
        {-5, 1000, 0, 100, "a start before the list is its first point"},
        {500, 1000, 0, 299, "a start past the list is its last point"},
        {0, 2, -1, 100, "a negative tolerance never matches"},
    };
    for (const EstimateCase& c : cases) {
        // The shot starts at (0, 0), so the distance to a point equals its x. A start outside the
        // list is clamped first: 500 becomes 199, the point at x = 299.
        const FPointAngle hit = MathAide::EstimateTgtPos({0, 0}, c.start, points, c.speed, c.tolerance);
        EXPECT_FLOAT_EQ(hit.x, c.expectedX) << c.why;
        EXPECT_FLOAT_EQ(hit.angle, 0.1f * (c.expectedX - 100)) << c.why;
    }
}

TEST(MathAideTest, EstimateTgtPosOfAnEmptyListIsAZeroPoint) {
    // With no points there is no points[start] to fall back on, so the result is a
    // value-initialised point.
    EXPECT_EQ(MathAide::EstimateTgtPos({5, 5}, 0, {}, 10, 2), FPointAngle{});
}

struct TrackCase {
    std::vector<float> x, y;
    float step;
    std::vector<FPoint> expected;
    const char* why;
};

TEST(MathAideTest, BuildLinearTrack) {
    // A coordinate that is not a number makes the length one too, and ordered comparisons with it
    // are false, so a plain "length <= 0" check would not catch this row.
    const float nan = std::nanf("");
    // In the diagonal row the length is 50, so a step of 20 puts points at 20 and 40 along the
    // line, the first at (20 * 0.6, 20 * 0.8) = (12, 16), and the end at 50 closes the track with
    // a shorter step.
    const TrackCase cases[] = {
        {{0, 0}, {0, 130}, 64, {{0, 0}, {0, 64}, {0, 128}, {0, 130}}, "last point is the end exactly"},
        {{0, 0}, {0, 128}, 64, {{0, 0}, {0, 64}, {0, 128}}, "a whole number of steps"},
        {{0, 30}, {0, 40}, 20, {{0, 0}, {12, 16}, {24, 32}, {30, 40}}, "diagonal: sin 0.6, cos 0.8"},
        {{0, -30}, {0, -40}, 20, {{0, 0}, {-12, -16}, {-24, -32}, {-30, -40}}, "towards smaller x and y"},
        {{10, 99, 10},
         {10, -99, 50},
         20,
         {{10, 10}, {10, 30}, {10, 50}},
         "entries between the ends are ignored"},
        {{0, 10}, {0, 0}, 64, {{0, 0}, {10, 0}}, "shorter than one step"},
        {{0}, {0}, 64, {}, "one entry"},
        {{0, 0}, {0, 100}, 0, {}, "zero step"},
        {{0, 0}, {0, 100}, -5, {}, "negative step"},
        {{7, 7}, {3, 3}, 64, {}, "equal ends"},
        {{0, nan}, {0, 100}, 64, {}, "an end that is not a number"},
        {{0, 0}, {0, 1e6f}, 1, {}, "more steps than a track may hold"},
    };
    for (const TrackCase& c : cases) {
        std::vector<FPoint> out{{1, 1}};  // emptied first
        MathAide::BuildLinearTrack(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), out, c.step);
        // A wrong size must stop the test here, because the loop below reads c.expected at the
        // indices of out.
        ASSERT_EQ(out.size(), c.expected.size()) << c.why;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.expected[i].x, 1e-4) << c.why << " point " << i;
            EXPECT_NEAR(out[i].y, c.expected[i].y, 1e-4) << c.why << " point " << i;
        }
    }
}

TEST(MathAideTest, BuildLinearTrackHoldsOnePlusCeilLengthOverStepPoints) {
    const float x[] = {100, 900};
    const float y[] = {50, 600};
    std::vector<FPoint> out;
    MathAide::BuildLinearTrack(x, y, 2, out, 64);
    const float length = MathAide::CalcDistance(100, 50, 900, 600);  // 970.8
    // 970.8 / 64 is about 15.2, rounded up to 16, so the track has 17 points: the start, 15 full
    // steps and the end.
    EXPECT_EQ(out.size(), 1 + static_cast<size_t>(std::ceil(length / 64)));
    EXPECT_EQ(out.back(), (FPoint{900, 600}));
    // The last gap is left out, since it is just the remainder: 970.8 - 15 * 64 = 10.8.
    for (size_t i = 1; i + 1 < out.size(); ++i)
        EXPECT_NEAR(MathAide::CalcDistance(out[i].x, out[i].y, out[i - 1].x, out[i - 1].y), 64, 1e-3);
}

struct RangeCase {
    int value, low, high, expected;
};

TEST(MathAideTest, RangeAngleFoldsByWholeTurnsKeepingBothEnds) {
    // Folding stops at the first value inside the range, so 720 coming down stays at 360 while
    // -720 coming up stays at 0. A range with no width or with its ends reversed returns the value
    // unchanged. The INT_MIN and INT_MAX rows catch arithmetic that overflows or would need
    // millions of single turns.
    const RangeCase cases[] = {
        {360, 0, 360, 360},       {-30, 0, 360, 330}, {0, 0, 360, 0},         {-360, 0, 360, 0},
        {-720, 0, 360, 0},        {720, 0, 360, 360}, {725, 0, 360, 5},       {370, 0, 360, 10},
        {450, 0, 360, 90},        {-90, 0, 360, 270}, {200, -180, 180, -160}, {-181, -180, 180, 179},
        {5, 10, 10, 5},           {5, 20, 10, 5},     {INT_MIN, 0, 360, 232}, {INT_MAX, 0, 360, 127},
        {0, INT_MIN, INT_MAX, 0},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(rangeAngle(c.value, c.low, c.high), c.expected)
            << c.value << " in " << c.low << " .. " << c.high;
}

struct DegreeCase {
    int degrees;
    float sine, cosine;
};

TEST(MathAideTest, FastSinAndCosFoldIntoTheQuarterTable) {
    const double degree = std::numbers::pi / 180;
    // Computed in double and rounded once, so the expected floats carry no error from a float pi.
    const float s30 = 0.5f, s60 = static_cast<float>(std::sin(60 * degree));
    const float s1 = static_cast<float>(std::sin(degree)), c1 = static_cast<float>(std::cos(degree));
    // 120 degrees takes its sine from 60 and its cosine from 60 with the sign turned; 719 folds to
    // 359, which gives -sin 1 and cos 1.
    const DegreeCase cases[] = {
        {0, 0, 1},        {30, s30, s60}, {60, s60, s30},    {90, 1, 0},       {91, c1, -s1},
        {120, s60, -s30}, {180, 0, -1},   {210, -s30, -s60}, {270, -1, -0.0f}, {300, -s60, s30},
        {360, -0.0f, 1},  {450, 1, 0},    {-90, -1, -0.0f},  {-30, -s30, s60}, {719, -s1, c1},
    };
    // EXPECT_NEAR cannot tell -0 from 0, so the sign of a zero is left to the next test.
    for (const DegreeCase& c : cases) {
        EXPECT_NEAR(fast_sin(c.degrees), c.sine, 1e-6) << c.degrees;
        EXPECT_NEAR(fast_cos(c.degrees), c.cosine, 1e-6) << c.degrees;
    }
}

TEST(MathAideTest, FastTableEndsAreExact) {
    EXPECT_EQ(fast_sin(90), 1.0f);
    EXPECT_EQ(fast_sin(450), 1.0f);
    EXPECT_EQ(fast_cos(0), 1.0f);
    EXPECT_EQ(fast_cos(60), 0.5f);
    EXPECT_EQ(fast_sin(30), 0.5f);
    // -90 folds to 270: -cos(90), a negative zero.
    EXPECT_EQ(fast_cos(-90), 0.0f);
    // EXPECT_EQ treats both zeros as equal, so the sign bit needs its own check.
    EXPECT_TRUE(std::signbit(fast_cos(-90)));
    EXPECT_FALSE(std::signbit(fast_cos(90)));
}

}  // namespace
