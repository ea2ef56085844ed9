#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Dictionary;

// A bone's pose: where its picture sits relative to the skeleton's origin.
struct BonePose {
    Vec2 position;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
};

struct BoneData {
    std::string name;
    std::string display;  // sprite-frame name of the bone's picture
    int zOrder = 0;
    BonePose pose;
};

// One key of a bone's track; `display` empty keeps the bone's picture.
struct BoneKeyFrame {
    int frame = 0;
    BonePose pose;
    std::string display;
};

// A named movement: its length in frames and, per bone, key frames in order.
struct MovementData {
    std::string name;
    int durationFrames = 1;
    bool loop = true;
    std::unordered_map<std::string, std::vector<BoneKeyFrame>> tracks;
};

// A skeleton read from our description format: a property list with
// "armatures" -> name -> { "bones": [ {name, display, x, y, z, rotation,
// scaleX, scaleY} ... ], "animations": name -> { "duration" (frames), "loop",
// "bones": bone -> [ {frame, x, y, rotation, scaleX, scaleY, opacity,
// display} ... ] } }.
class ArmatureData : public Ref {
public:
    static constexpr size_t kMaxBones = 256;
    static constexpr size_t kMaxKeyFrames = 4096;
    static constexpr int kMaxDurationFrames = 100000;

    // Null when the entry has no bones.
    static ArmatureData* createWithDictionary(const std::string& name, const Dictionary& dict);

    const std::string& getName() const { return name_; }
    const std::vector<BoneData>& getBones() const { return bones_; }
    const BoneData* getBone(const std::string& name) const;
    const MovementData* getMovement(const std::string& name) const;
    const std::vector<MovementData>& getMovements() const { return movements_; }

private:
    ArmatureData() = default;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<MovementData> movements_;
};

}  // namespace eng
