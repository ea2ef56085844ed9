#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/scene/Node.h"

namespace eng {

class Dictionary;

// Emitter settings as particle editors write them into a property list.
struct ParticleConfig {
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    static constexpr int kMaxParticles = 5000;

    // False when the dictionary has no usable particle count or life span.
    bool parse(const Dictionary& dict);

    Mode mode = Mode::GRAVITY;
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 emits for ever
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;  // degrees, counter-clockwise from +x
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 sourcePositionVar;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: keep the start size
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float emissionRate = 0;  // particles per second
    BlendFunc blend;
    std::string textureFileName;
};

// A particle emitter configured from a property list. Headless: it keeps each
// particle's position, size and colour for a renderer; stepping is cheap.
// Runs while it is on screen; stopSystem() ends emission and, with auto-remove
// on, the node leaves its parent once its last particle has died.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float kDurationInfinity = -1;

    struct Particle {
        Vec2 position;
        Vec2 start;  // emitter position at birth (free particles stay where they were born)
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float size = 0, deltaSize = 0;
        Color4F color, deltaColor;
        float timeToLive = 0;
    };

    // Null, with a log line, when the list is missing or not a particle list.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& textureFolder = {});
    bool initWithConfig(const ParticleConfig& config, const std::string& textureFolder);

    void update(float dt) override;
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= static_cast<size_t>(config_.maxParticles); }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    float getDuration() const { return config_.duration; }
    void setDuration(float duration) { config_.duration = duration; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setEmissionRate(float rate) { config_.emissionRate = rate; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const BlendFunc& getBlendFunc() const { return config_.blend; }
    void setBlendFunc(const BlendFunc& blend) { config_.blend = blend; }
    const ParticleConfig& getConfig() const { return config_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where a particle is drawn, in the node's space: free particles stay where
    // they were born in the world, relative ones where they were born in the
    // parent, grouped ones move with the emitter.
    Vec2 particlePosition(const Particle& particle) const;

    // Every living particle as a square of its size about its position, in its
    // colour, with the texture (whole) and the blend function, as one draw.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    float random11();  // uniform in [-1, 1]
    void emitOne();
    void stepParticle(Particle& p, float dt) const;
    Vec2 emitterPosition() const;

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    GeometryBuffer buffer_;  // kept for its capacity
    PositionType positionType_ = PositionType::FREE;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::minstd_rand random_{12345};
};

// The name the client's code uses for the quad-drawn emitter.
using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
