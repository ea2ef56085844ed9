/*
 * Builds a skeleton's sprites from its data and moves them through key-framed movements.
 * Armature::update passes the time to ArmatureAnimation, which turns it into frames, samples each
 * bone's track and hands the pose back through setPose. The bones and the current movement are
 * pointers into the ArmatureData, which the armature's reference keeps alive. A movement starts
 * with play; until then, and after stop, update changes nothing.
 */
#include "engine/draw/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/draw/ArmatureDataManager.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"

namespace eng {
namespace {

// Rotation is mixed as a plain number, not the shorter way round: halfway from 350 to 10 is 180,
// while 350 to 370 turns through 360.
BonePose mix(const BonePose& a, const BonePose& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    BonePose p;
    p.position = Vec2(lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y));
    p.rotation = lerp(a.rotation, b.rotation);
    p.scaleX = lerp(a.scaleX, b.scaleX);
    p.scaleY = lerp(a.scaleY, b.scaleY);
    p.opacity = lerp(a.opacity, b.opacity);
    return p;
}

// The pose of a track at a frame and the picture the last key before it names.
BonePose sampleTrack(const std::vector<BoneKeyFrame>& track, const BonePose& rest, float frame,
                     std::string& display) {
    if (track.empty()) return rest;
    // Needs keys sorted by frame. With keys at 0, 10 and 20, frame 15 stops at next = 2 and mixes
    // the keys at 10 and 20 by 0.5. Of several keys on one frame, the last one counts once that
    // frame is reached.
    size_t next = 0;
    while (next < track.size() && static_cast<float>(track[next].frame) <= frame) ++next;
    if (next == 0) return track.front().pose;
    const BoneKeyFrame& a = track[next - 1];
    if (!a.display.empty()) display = a.display;
    if (next == track.size()) return a.pose;
    const BoneKeyFrame& b = track[next];
    const float span = static_cast<float>(b.frame - a.frame);
    return mix(a.pose, b.pose, span > 0 ? (frame - static_cast<float>(a.frame)) / span : 1.0f);
}

}  // namespace

void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    ArmatureData* data = armature_.getArmatureData();
    const MovementData* found = data ? data->getMovement(movement) : nullptr;
    if (!found) {
        Log::error("Armature: no movement %s", movement.c_str());
        return;
    }
    blendFrom_.clear();
    // Copied before applyPose overwrites the bones. A play during a blend therefore starts from
    // the mixed pose on show, without a jump.
    for (const auto& bone : armature_.bones_) blendFrom_.push_back(bone.pose);
    movement_ = found;
    movementName_ = movement;
    loop_ = loop < 0 ? found->loop : loop > 0;
    complete_ = false;
    paused_ = false;
    frame_ = 0;
    blendFrames_ = durationTo > 0 ? static_cast<float>(durationTo) : 0;
    blendDone_ = 0;
    if (onMovement_) onMovement_(&armature_, MovementEventType::START, movementName_);
    applyPose();
}

void ArmatureAnimation::playWithIndex(size_t index, int durationTo, int loop) {
    ArmatureData* data = armature_.getArmatureData();
    if (!data || index >= data->getMovements().size()) return;
    play(data->getMovements()[index].name, durationTo, loop);
}

// The bones keep the pose they have; nothing returns to rest.
void ArmatureAnimation::stop() {
    movement_ = nullptr;
    complete_ = false;
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || complete_ || paused_ || dt <= 0) return;
    advance(dt * kFramesPerSecond * speedScale_);
}

void ArmatureAnimation::advance(float frames) {
    if (isBlending()) {
        // The blend uses up frames first and the rest moves the movement: with 1 blend frame left,
        // a step of 3 ends the blend and adds 2 to frame_.
        float used = std::min(frames, blendFrames_ - blendDone_);
        blendDone_ += used;
        frames -= used;
    }
    if (frames > 0) {
        const auto length = static_cast<float>(movement_->durationFrames);
        frame_ += frames;
        if (frame_ >= length) {
            if (loop_) {
                // Keeps the overshoot so that loops stay in time: frame 32 of 30 becomes 2. A step
                // across several passes still sends one LOOP_COMPLETE.
                frame_ = std::fmod(frame_, length);
                applyPose();
                if (onMovement_) onMovement_(&armature_, MovementEventType::LOOP_COMPLETE, movementName_);
                return;
            }
            frame_ = length;
            // Set before the event, which comes last, so a callback sees the movement complete and
            // can call play without its new state being overwritten here.
            complete_ = true;
            applyPose();
            if (onMovement_) onMovement_(&armature_, MovementEventType::COMPLETE, movementName_);
            return;
        }
    }
    applyPose();
}

void ArmatureAnimation::applyPose() {
    const float blend = isBlending() ? blendDone_ / blendFrames_ : 1.0f;
    for (size_t i = 0; i < armature_.bones_.size(); ++i) {
        const BoneData& bone = *armature_.bones_[i].data;
        std::string display;
        // A bone without a track goes to its rest pose. frame_ stays 0 during a blend, so the
        // target is the movement's opening pose; 2 of 8 blend frames done mixes in a quarter of
        // it.
        BonePose target = bone.pose;
        auto track = movement_->tracks.find(bone.name);
        if (track != movement_->tracks.end()) target = sampleTrack(track->second, bone.pose, frame_, display);
        const BonePose pose = blend < 1 && i < blendFrom_.size() ? mix(blendFrom_[i], target, blend) : target;
        armature_.setPose(i, pose, display);
    }
}

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    armature->initWithName(name);
    armature->autorelease();
    return armature;
}

Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    data_ = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data_) {
        Log::error("Armature: no skeleton %s", name.c_str());
        // Still a success: the node exists with no bones, and play finds no data and only logs.
        return true;
    }
    Rect box;
    bool first = true;
    for (const BoneData& boneData : data_->getBones()) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(boneData.display);
        // A bone without a known picture still gets a sprite, so setPose can use it without a null
        // check.
        Sprite* sprite = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        addChild(sprite, boneData.zOrder);
        bones_.push_back({&boneData, sprite, boneData.pose});
        Rect r(boneData.pose.position -
                   Vec2(sprite->getContentSize().width, sprite->getContentSize().height) / 2,
               sprite->getContentSize());
        box = first ? r : box.unionWith(r);
        first = false;
    }
    // Moves the box's lower corner to (0, 0). A single 20 x 10 picture at rest position (0, 0)
    // spans from (-10, -5), so origin_ is (10, 5). The poses can only be applied after this, as
    // setPose adds origin_.
    origin_ = -box.origin;
    setContentSize(box.size);
    for (size_t i = 0; i < bones_.size(); ++i) setPose(i, bones_[i].pose, {});
    scheduleUpdate();
    return true;
}

void Armature::setPose(size_t index, const BonePose& pose, const std::string& display) {
    Bone& bone = bones_[index];
    bone.pose = pose;
    bone.sprite->setPosition(origin_ + pose.position);
    bone.sprite->setRotation(pose.rotation);
    bone.sprite->setScaleX(pose.scaleX);
    bone.sprite->setScaleY(pose.scaleY);
    // Clamped before the cast so that it fits a byte; 127.5 rounds to 128. The stored pose keeps
    // the unclamped value.
    bone.sprite->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(pose.opacity, 0.0f, 255.0f))));
    if (!display.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(display)) {
            bone.sprite->setDisplayFrame(frame);
        }
    }
}

Sprite* Armature::getBone(const std::string& name) const {
    for (const Bone& bone : bones_) {
        if (bone.data->name == name) return bone.sprite;
    }
    return nullptr;
}

// An unknown name gives the default pose: position zero, scale 1, opacity 255.
BonePose Armature::getBonePose(const std::string& name) const {
    for (const Bone& bone : bones_) {
        if (bone.data->name == name) return bone.pose;
    }
    return {};
}

void Armature::update(float dt) {
    animation_->update(dt);
}

}  // namespace eng
