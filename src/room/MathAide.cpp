#include "room/MathAide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Quarter-turn tables in whole degrees. Each cosine is the sine of the
// complementary angle, so cos(90) and sin(0) are exactly 0 and sin(90) exactly 1.
struct QuarterTable {
    std::array<float, 91> sine{};
    std::array<float, 91> cosine{};
};

const QuarterTable& quarterTable() {
    static const QuarterTable table = [] {
        QuarterTable t;
        for (int a = 0; a <= 90; ++a) t.sine[a] = static_cast<float>(std::sin(a * kPi / 180));
        for (int a = 0; a <= 90; ++a) t.cosine[a] = t.sine[90 - a];
        return t;
    }();
    return table;
}

int foldDegrees(int degrees) {
    return rangeAngle(degrees, 0, 360);
}

}  // namespace

float MathAide::CalcDistance(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

float MathAide::CalcAngle(float x1, float y1, float x2, float y2) {
    const float distance = CalcDistance(x1, y1, x2, y2);
    if (distance == 0) return 0;
    const double cosine = std::clamp(static_cast<double>(x1 - x2) / distance, -1.0, 1.0);
    double angle = std::acos(cosine);
    if (y1 > y2) angle = 2 * kPi - angle;
    return static_cast<float>(angle + kPi / 2);
}

FPointAngle MathAide::EstimateTgtPos(FPoint origin, int start, const std::vector<FPointAngle>& points,
                                     float speed, int tolerance) {
    if (points.empty()) return {};
    const size_t first =
        static_cast<size_t>(std::clamp<int64_t>(start, 0, static_cast<int64_t>(points.size()) - 1));
    for (size_t i = first; i < points.size(); ++i) {
        const double k = static_cast<double>(i - first);
        // Whole frames the shot needs; compared as a double so that a zero speed
        // or a far point never becomes an out-of-range integer.
        const double frames = std::trunc(CalcDistance(points[i].x, points[i].y, origin.x, origin.y) / speed);
        if (std::fabs(frames - k) <= tolerance) return points[i];
    }
    return points[first];
}

void MathAide::BuildLinearTrack(const float* x, const float* y, int count, std::vector<FPoint>& out,
                                float step) {
    out.clear();
    if (count <= 1 || !x || !y || !(step > 0)) return;
    const FPoint p{x[0], y[0]};
    const FPoint q{x[count - 1], y[count - 1]};
    const float length = CalcDistance(p.x, p.y, q.x, q.y);
    if (!(length > 0) || !std::isfinite(length) || length / step > kMaxTrackSteps) return;
    const double theta = std::acos(std::min(1.0, static_cast<double>(std::fabs(q.y - p.y)) / length));
    const double along = std::sin(theta) * (q.x < p.x ? -1 : 1);
    const double down = std::cos(theta) * (q.y < p.y ? -1 : 1);
    out.push_back(p);
    // Bounded as well as by the distance: far from 0 a float may not move per step.
    for (int k = 1; k <= kMaxTrackSteps + 1; ++k) {
        const FPoint next{static_cast<float>(p.x + along * step * k),
                          static_cast<float>(p.y + down * step * k)};
        out.push_back(next);
        if (!(CalcDistance(next.x, next.y, p.x, p.y) < length)) break;
    }
    out.back() = q;
}

int rangeAngle(int value, int low, int high) {
    if (high <= low) return value;
    const int64_t turn = static_cast<int64_t>(high) - low;
    int64_t v = value;
    // The same results as adding or subtracting whole turns one at a time.
    if (v < low) v = low + ((v - low) % turn + turn) % turn;
    if (v > high) v = high - ((high - v) % turn + turn) % turn;
    return static_cast<int>(v);
}

float fast_sin(int degrees) {
    const QuarterTable& t = quarterTable();
    const int a = foldDegrees(degrees);
    if (a <= 90) return t.sine[a];
    if (a <= 180) return t.sine[180 - a];
    if (a <= 270) return -t.sine[a - 180];
    return -t.sine[360 - a];
}

float fast_cos(int degrees) {
    const QuarterTable& t = quarterTable();
    const int a = foldDegrees(degrees);
    if (a <= 90) return t.cosine[a];
    if (a <= 180) return -t.cosine[180 - a];
    if (a <= 270) return -t.cosine[a - 180];
    return t.cosine[360 - a];
}
