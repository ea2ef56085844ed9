#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/ArmatureData.h"
#include "engine/scene/Node.h"

namespace eng {

class Armature;
class Sprite;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays the movements of a skeleton, frame by frame at `kFramesPerSecond`.
class ArmatureAnimation {
public:
    static constexpr float kFramesPerSecond = 60;
    using MovementEvent = std::function<void(Armature*, MovementEventType, const std::string& movement)>;

    explicit ArmatureAnimation(Armature& armature) : armature_(armature) {}

    // Starts a movement after a blend of `durationTo` frames from the pose
    // shown now (a negative value: none). `loop` < 0 keeps the movement's own
    // setting, 0 plays once, > 0 loops. An unknown name logs and changes nothing.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    void playWithIndex(size_t index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

    bool isPlaying() const { return movement_ != nullptr && !complete_ && !paused_; }
    bool isComplete() const { return complete_; }
    const std::string& getCurrentMovementID() const { return movementName_; }
    // Frame within the movement (the blend counts as before frame 0).
    float getCurrentFrame() const { return frame_; }
    bool isBlending() const { return blendFrames_ > 0 && blendDone_ < blendFrames_; }
    bool isLooping() const { return loop_; }
    void setSpeedScale(float scale) { speedScale_ = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return speedScale_; }
    void setMovementEventCallFunc(MovementEvent callback) { onMovement_ = std::move(callback); }

    void update(float dt);

private:
    void advance(float frames);
    void applyPose();

    Armature& armature_;
    const MovementData* movement_ = nullptr;
    std::string movementName_;
    bool loop_ = false;
    bool complete_ = false;
    bool paused_ = false;
    float frame_ = 0;
    float blendFrames_ = 0;
    float blendDone_ = 0;
    std::vector<BonePose> blendFrom_;
    float speedScale_ = 1;
    MovementEvent onMovement_;
};

// A skeleton node: one sprite per bone, posed by the playing movement. Its
// content size is the bones' rest-pose bounding box, anchored in the middle.
class Armature : public Node {
public:
    // An unknown name gives an empty skeleton that plays nothing (and a log line).
    static Armature* create(const std::string& name);
    bool initWithName(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    ArmatureData* getArmatureData() const { return data_.get(); }
    // The bone's sprite, or null.
    Sprite* getBone(const std::string& name) const;
    size_t getBoneCount() const { return bones_.size(); }
    // The pose a bone shows now, relative to the skeleton's origin.
    BonePose getBonePose(const std::string& name) const;

    void update(float dt) override;

private:
    friend class ArmatureAnimation;
    struct Bone {
        const BoneData* data = nullptr;
        Sprite* sprite = nullptr;  // a child; the node's children keep it alive
        BonePose pose;
    };
    void setPose(size_t bone, const BonePose& pose, const std::string& display);

    RefPtr<ArmatureData> data_;
    std::vector<Bone> bones_;
    Vec2 origin_;  // the skeleton's origin inside the content box
    std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace eng
