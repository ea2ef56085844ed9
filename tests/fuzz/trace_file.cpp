// Arbitrary bytes as the fish-path file, then what the builder and the aiming
// code ask of the library: points by index, composed fish paths, interception
// and straight tracks over the paths read.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "room/CTraceLibrary.h"
#include "room/MathAide.h"

namespace {

constexpr size_t kSmallestRecord = 8 + 12;  // a header and one point
constexpr size_t kPathsComposed = 6;

void checkPointsByIndex(const CTraceLibrary& library, int32_t number, size_t length) {
    for (int32_t index : {0, -1, 1, static_cast<int32_t>(length), INT_MIN, INT_MAX}) {
        FPointAngle point;
        if (!library.GetTracePos(number, index, point)) __builtin_trap();
    }
}

void checkComposition(const CTraceLibrary& library, int32_t first, const CTraceLibrary::Points& firstPoints,
                      int32_t second, int32_t start) {
    const FishTraceInfoEx request{
        firstPoints[0].angle, first, {firstPoints[0].x, firstPoints[0].y}, second, start, 1};
    CBuiltTrace built;
    if (!library.BuildFishTrace(request, built)) __builtin_trap();  // the first path is there
    if (built.points.size() != firstPoints.size()) __builtin_trap();
    if (built.request.secondPath != -1 && !library.Find(built.request.secondPath)) __builtin_trap();
    const FPointAngle& head = built.points[0];
    const bool comparable = !std::isnan(head.x) && !std::isnan(built.start.x);
    if (comparable && head.x != built.start.x) __builtin_trap();  // the fish starts on its first point
    const FPoint origin{firstPoints.back().x, firstPoints.back().y};
    const FPointAngle aim =
        MathAide::EstimateTgtPos(origin, start, built.points, firstPoints.back().angle, 2);
    (void)MathAide::CalcAngle(aim.x, aim.y, origin.x, origin.y);
}

void checkTrack(const CTraceLibrary::Points& points) {
    const float x[] = {points.front().x, points.back().x};
    const float y[] = {points.front().y, points.back().y};
    std::vector<FPoint> track;
    MathAide::BuildLinearTrack(x, y, 2, track, std::fabs(points.back().angle));
    if (track.size() > static_cast<size_t>(MathAide::kMaxTrackSteps) + 2) __builtin_trap();
    if (!track.empty() && !(track.back() == FPoint{x[1], y[1]})) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTraceLibrary library;
    const CTraceReadReport report = library.Read(std::span<const uint8_t>(data, size));
    if (report.paths != library.size() || library.size() > size / kSmallestRecord) __builtin_trap();
    size_t composed = 0;
    for (const auto& [number, points] : library.paths()) {
        if (points.empty()) __builtin_trap();  // an empty record never becomes a path
        checkPointsByIndex(library, number, points.size());
        if (composed++ >= kPathsComposed) continue;
        checkTrack(points);
        for (const auto& [second, secondPoints] : library.paths())
            checkComposition(library, number, points, second, static_cast<int32_t>(secondPoints.size()) - 2);
        checkComposition(library, number, points, -1, 0);
    }
    return 0;
}
