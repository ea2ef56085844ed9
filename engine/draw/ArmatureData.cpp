/*
 * Reads a skeleton description into bones and movements, bringing its values into the ranges that
 * playback relies on. Bones are read first, because each track is matched to a bone by name and
 * fills its gaps from that bone's rest pose. Bad entries are skipped one by one; only a skeleton
 * left without bones is refused. The lookups return pointers into the object's own lists, valid
 * while it lives.
 */
#include "engine/draw/ArmatureData.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"

namespace eng {
namespace {

float finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A missing, infinite or NaN value falls back to base. For a key frame that is the bone's rest
// pose, so a key with only x on a bone resting at rotation 30 keeps the 30.
BonePose readPose(const Dictionary& d, const BonePose& base) {
    BonePose pose;
    pose.position = Vec2(finite(d.floatForKey("x", base.position.x), base.position.x),
                         finite(d.floatForKey("y", base.position.y), base.position.y));
    pose.rotation = finite(d.floatForKey("rotation", base.rotation), base.rotation);
    pose.scaleX = finite(d.floatForKey("scaleX", base.scaleX), base.scaleX);
    pose.scaleY = finite(d.floatForKey("scaleY", base.scaleY), base.scaleY);
    pose.opacity = std::clamp(finite(d.floatForKey("opacity", base.opacity), base.opacity), 0.0f, 255.0f);
    return pose;
}

std::vector<BoneKeyFrame> readTrack(const Array& keys, const BonePose& rest, int duration) {
    std::vector<BoneKeyFrame> track;
    for (const PlistValue& value : keys) {
        const Dictionary* key = value.asDict();
        if (!key || track.size() >= ArmatureData::kMaxKeyFrames) continue;
        BoneKeyFrame frame;
        // Clamped as 64 bits before narrowing, so a huge number cannot wrap. In a movement of 30
        // frames, a key at 45 lands on 30 and one at -5 on 0.
        frame.frame = static_cast<int>(std::clamp<int64_t>(key->intForKey("frame"), 0, duration));
        frame.pose = readPose(*key, rest);
        frame.display = key->valueForKey("display");
        track.push_back(std::move(frame));
    }
    // Sampling walks the keys in ascending order. The stable sort keeps keys of the same frame in
    // file order, so the later one wins there.
    std::stable_sort(track.begin(), track.end(),
                     [](const BoneKeyFrame& a, const BoneKeyFrame& b) { return a.frame < b.frame; });
    return track;
}

}  // namespace

ArmatureData* ArmatureData::createWithDictionary(const std::string& name, const Dictionary& dict) {
    Array* bones = dict.arrayForKey("bones");
    if (!bones) return nullptr;
    auto* data = new ArmatureData();
    data->name_ = name;
    for (const PlistValue& value : *bones) {
        const Dictionary* b = value.asDict();
        if (!b || b->valueForKey("name").empty() || data->bones_.size() >= kMaxBones) continue;
        BoneData bone;
        bone.name = b->valueForKey("name");
        bone.display = b->valueForKey("display");
        bone.zOrder = static_cast<int>(std::clamp<int64_t>(b->intForKey("z"), -100000, 100000));
        bone.pose = readPose(*b, BonePose());
        data->bones_.push_back(std::move(bone));
    }
    if (data->bones_.empty()) {
        delete data;
        return nullptr;
    }
    if (Dictionary* animations = dict.dictForKey("animations")) {
        for (const auto& [movementName, value] : *animations) {
            const Dictionary* m = value.asDict();
            if (!m) continue;
            MovementData movement;
            movement.name = movementName;
            // At least 1, because a looping movement takes its frame modulo this length. A
            // movement without a duration gets 1 frame.
            movement.durationFrames =
                static_cast<int>(std::clamp<int64_t>(m->intForKey("duration", 1), 1, kMaxDurationFrames));
            movement.loop = m->boolForKey("loop", true);
            if (Dictionary* tracks = m->dictForKey("bones")) {
                for (const auto& [boneName, keys] : *tracks) {
                    const BoneData* bone = data->getBone(boneName);
                    // Tracks for bones the skeleton does not have are dropped.
                    if (bone && keys.asArray()) {
                        movement.tracks[boneName] =
                            readTrack(*keys.asArray(), bone->pose, movement.durationFrames);
                    }
                }
            }
            data->movements_.push_back(std::move(movement));
        }
    }
    // Handed to the autorelease pool only once complete; the early exit above deletes it directly
    // instead.
    data->autorelease();
    return data;
}

// If two bones share a name, the first in the list is returned.
const BoneData* ArmatureData::getBone(const std::string& name) const {
    for (const BoneData& bone : bones_) {
        if (bone.name == name) return &bone;
    }
    return nullptr;
}

const MovementData* ArmatureData::getMovement(const std::string& name) const {
    for (const MovementData& movement : movements_) {
        if (movement.name == name) return &movement;
    }
    return nullptr;
}

}  // namespace eng
