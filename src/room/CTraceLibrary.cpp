/*
 * Parses path records into a map keyed by number and composes fish paths from it, adding an offset
 * and a cyclically repeated second path to a first one. Read leaves numbers without points out of
 * the map, so the code that indexes a found path relies on it being non-empty. BuildFishTrace
 * settles the request and the start point, then leaves the points to MergeTraces. Read replaces
 * the whole map, so it must finish before other threads look paths up.
 */
#include "room/CTraceLibrary.h"

#include <algorithm>
#include <set>

#include "protocol/WireReader.h"

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kPointBytes = 12;

CTraceLibrary::Points readPoints(CWireReader& reader, size_t count) {
    CTraceLibrary::Points points(count);
    for (FPointAngle& point : points) {
        point.x = reader.read<float>();
        point.y = reader.read<float>();
        point.angle = reader.read<float>();
    }
    return points;
}

// -1 names no second path, whatever the library holds.
const CTraceLibrary::Points* findSecond(const CTraceLibrary& library, int32_t path) {
    return path == -1 ? nullptr : library.Find(path);
}

}  // namespace

size_t wrapIndex(int64_t index, size_t length) {
    if (length == 0) return 0;  // a path of no points has no index
    const int64_t n = static_cast<int64_t>(length);
    // The first remainder keeps the sign of index, so n is added before the second one: with
    // length 5, -1 goes to 4 and stays 4, while 7 goes to 2, then 7, then 2.
    return static_cast<size_t>((index % n + n) % n);
}

CTraceReadReport CTraceLibrary::Read(std::span<const uint8_t> bytes) {
    paths_.clear();
    CTraceReadReport report;
    std::set<int32_t> claimed;
    CWireReader reader(bytes.data(), bytes.size());
    while (reader.remaining() > 0) {
        if (reader.remaining() < kHeaderBytes) {
            report.truncated = true;
            break;
        }
        const int32_t number = reader.read<int32_t>();
        const size_t count = static_cast<size_t>(std::max(reader.read<int32_t>(), 0));
        // Dividing the bytes left avoids an overflow in count * kPointBytes and bounds the
        // allocation in readPoints: with 30 bytes left, a count of 2 passes and 3 ends the
        // reading.
        if (count > reader.remaining() / kPointBytes) {
            report.truncated = true;
            break;
        }
        // Kept apart from paths_, which could not tell a number claimed by an empty record from
        // one not seen yet.
        const bool fresh = claimed.insert(number).second;
        if (!fresh) {
            ++report.repeated;
            // The points must still be passed over, or the next header would be read from the
            // middle of them.
            reader.skip(count * kPointBytes);
        } else if (count == 0) {
            ++report.empty;
        } else {
            paths_.emplace(number, readPoints(reader, count));
        }
    }
    report.paths = paths_.size();
    return report;
}

const CTraceLibrary::Points* CTraceLibrary::Find(int32_t path) const {
    auto it = paths_.find(path);
    return it == paths_.end() ? nullptr : &it->second;
}

bool CTraceLibrary::GetTracePos(int32_t path, int32_t index, FPointAngle& out) const {
    const Points* points = Find(path);
    if (!points) return false;
    out = (*points)[wrapIndex(index, points->size())];
    return true;
}

void CTraceLibrary::MergeTraces(int32_t first, int32_t second, bool useFirstAngles, FPoint offset,
                                int32_t secondStart, Points& out) const {
    const Points* firstPoints = Find(first);
    if (!firstPoints) return;
    const Points* secondPoints = findSecond(*this, second);
    out.reserve(out.size() + firstPoints->size());
    size_t j = secondPoints ? wrapIndex(secondStart, secondPoints->size()) : 0;
    for (const FPointAngle& base : *firstPoints) {
        FPointAngle point{base.x + offset.x, base.y + offset.y, base.angle};
        if (secondPoints) {
            const FPointAngle& shift = (*secondPoints)[j];
            point.x += shift.x;
            point.y += shift.y;
            if (!useFirstAngles) point.angle = shift.angle;
            // With three shifts and a start of 2, j runs 2, 0, 1, 2 and so on.
            if (++j == secondPoints->size()) j = 0;
        }
        out.push_back(point);
    }
}

bool CTraceLibrary::BuildFishTrace(const FishTraceInfoEx& request, CBuiltTrace& out) const {
    const Points* firstPoints = Find(request.firstPath);
    if (!firstPoints) return false;
    out.request = request;
    const Points* secondPoints = findSecond(*this, request.secondPath);
    if (!secondPoints) {
        out.request.secondPath = -1;
        out.request.secondStart = 0;
    }
    const FPointAngle& head = firstPoints->front();
    out.start = {head.x + request.offset.x, head.y + request.offset.y};
    if (secondPoints) {
        // The same shift MergeTraces begins with, so start has the position of the first built
        // point.
        const FPointAngle& shift = (*secondPoints)[wrapIndex(request.secondStart, secondPoints->size())];
        out.start.x += shift.x;
        out.start.y += shift.y;
    }
    // MergeTraces appends, so points from an earlier use of out have to go first.
    out.points.clear();
    MergeTraces(out.request.firstPath, out.request.secondPath, false, out.request.offset,
                out.request.secondStart, out.points);
    return true;
}
