/*
 * Turns a property list of emitter settings into a node that emits, moves and draws particles. The
 * dictionary is parsed into a ParticleConfig, which the node copies before it loads the texture,
 * resets its counters and schedules its updates. Each update emits what is due, steps the living
 * particles and erases the dead; draw then rebuilds one buffer of quads from the survivors. A
 * particle's position is kept relative to the emitter's origin, and the emitter's movement since
 * its birth is added only when it is drawn.
 */
#include "engine/draw/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

Color4F readColor(const Dictionary& d, const std::string& prefix) {
    return {d.floatForKey(prefix + "Red"), d.floatForKey(prefix + "Green"), d.floatForKey(prefix + "Blue"),
            d.floatForKey(prefix + "Alpha")};
}

// Replaces NaN and infinities from the list, which would otherwise spread through every later step
// of a particle.
float finite(float value, float fallback = 0) {
    return std::isfinite(value) ? value : fallback;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Starts again from the defaults, so nothing from an earlier parse survives. On false,
// maxParticles is still 0.
bool ParticleConfig::parse(const Dictionary& d) {
    *this = ParticleConfig();
    const double count = d.doubleForKey("maxParticles", -1);
    life = finite(d.floatForKey("particleLifespan", -1), -1);
    // Written as a negation so that a NaN count is refused too. A missing or non-finite life span
    // has become -1 and fails here, while a life of 0 passes.
    if (!(count > 0) || life < 0) return false;
    // The cap is applied as a double, before the cast, because a huge count would not fit an int:
    // 1e12 becomes 5000.
    maxParticles = static_cast<int>(std::min(count, static_cast<double>(kMaxParticles)));
    mode = d.intForKey("emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    duration = finite(d.floatForKey("duration", -1), -1);
    lifeVar = finite(d.floatForKey("particleLifespanVariance"));
    angle = finite(d.floatForKey("angle"));
    angleVar = finite(d.floatForKey("angleVariance"));
    speed = finite(d.floatForKey("speed"));
    speedVar = finite(d.floatForKey("speedVariance"));
    gravity = Vec2(finite(d.floatForKey("gravityx")), finite(d.floatForKey("gravityy")));
    radialAccel = finite(d.floatForKey("radialAcceleration"));
    radialAccelVar = finite(d.floatForKey("radialAccelVariance"));
    tangentialAccel = finite(d.floatForKey("tangentialAcceleration"));
    tangentialAccelVar = finite(d.floatForKey("tangentialAccelVariance"));
    sourcePositionVar = Vec2(finite(d.floatForKey("sourcePositionVariancex")),
                             finite(d.floatForKey("sourcePositionVariancey")));
    startSize = finite(d.floatForKey("startParticleSize"));
    startSizeVar = finite(d.floatForKey("startParticleSizeVariance"));
    // A missing or non-finite end size becomes -1, which emitOne takes as no change of size.
    endSize = finite(d.floatForKey("finishParticleSize", -1), -1);
    endSizeVar = finite(d.floatForKey("finishParticleSizeVariance"));
    startColor = readColor(d, "startColor");
    startColorVar = readColor(d, "startColorVariance");
    endColor = readColor(d, "finishColor");
    endColorVar = readColor(d, "finishColorVariance");
    // A radius emitter goes from the list's maxRadius at birth to its minRadius at death.
    startRadius = finite(d.floatForKey("maxRadius"));
    startRadiusVar = finite(d.floatForKey("maxRadiusVariance"));
    endRadius = finite(d.floatForKey("minRadius"));
    rotatePerSecond = finite(d.floatForKey("rotatePerSecond"));
    rotatePerSecondVar = finite(d.floatForKey("rotatePerSecondVariance"));
    blend.src = static_cast<uint32_t>(d.intForKey("blendFuncSource", BlendFunc::SRC_ALPHA));
    blend.dst = static_cast<uint32_t>(d.intForKey("blendFuncDestination", BlendFunc::ONE_MINUS_SRC_ALPHA));
    textureFileName = d.valueForKey("textureFileName");
    emissionRate = finite(d.floatForKey("emissionRate", -1), -1);
    // Without a usable rate, emission is spread so that the system fills in one life span: 100
    // particles living 2 seconds give 50 per second. A zero life gives rate 0, which avoids the
    // division and emits nothing.
    if (emissionRate < 0) emissionRate = life > 0 ? static_cast<float>(maxParticles) / life : 0;
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    Dictionary* dict = Dictionary::createWithContentsOfFile(plistFile);
    ParticleConfig config;
    if (!dict || !config.parse(*dict)) {
        Log::error("ParticleSystem: %s is not a particle list", plistFile.c_str());
        return nullptr;
    }
    return createWithConfig(config, folderOf(plistFile));
}

// The result is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& textureFolder) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, textureFolder);
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& textureFolder) {
    config_ = config;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (!config_.textureFileName.empty()) {
        TextureCache& cache = TextureCache::getInstance();
        std::string path = textureFolder + config_.textureFileName;
        // The list's own folder is tried first, then the name as written. Asking beforehand means
        // addImage is called for just one of the two paths.
        if (!cache.hasPicture(path)) path = config_.textureFileName;
        texture_ = cache.addImage(path);  // a missing picture only logs
    }
    // Emission stops at maxParticles, so later push_backs do not reallocate.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    resetSystem();
    scheduleUpdate();
    return true;
}

// Removes living particles at once and allows emission again. The random generator is not
// reseeded, so a restarted system continues its sequence.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only; update goes on stepping the living particles until they die.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

// World space for free particles, the parent's space otherwise. particlePosition subtracts the
// present position in the same space, so the two must change together.
Vec2 ParticleSystem::emitterPosition() const {
    return positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2()) : getPosition();
}

void ParticleSystem::emitOne() {
    Particle p;
    const float life = std::max(0.0f, config_.life + config_.lifeVar * random11());
    // The life is a divisor for every per-second change below, so it is kept at or above 0.001
    // seconds.
    p.timeToLive = std::max(life, 1e-3f);
    p.position = Vec2(config_.sourcePositionVar.x * random11(), config_.sourcePositionVar.y * random11());
    p.start = emitterPosition();
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color4F& s = config_.startColor;
    const Color4F& sv = config_.startColorVar;
    const Color4F& e = config_.endColor;
    const Color4F& ev = config_.endColorVar;
    p.color = {clamp01(s.r + sv.r * random11()), clamp01(s.g + sv.g * random11()),
               clamp01(s.b + sv.b * random11()), clamp01(s.a + sv.a * random11())};
    Color4F end{clamp01(e.r + ev.r * random11()), clamp01(e.g + ev.g * random11()),
                clamp01(e.b + ev.b * random11()), clamp01(e.a + ev.a * random11())};
    // Change per second from the start to the end value: red from 1 to 0 over 2 seconds is -0.5.
    // Both ends are clamped and stepping stops at death, so the colour stays in range between
    // them.
    p.deltaColor = {(end.r - p.color.r) / p.timeToLive, (end.g - p.color.g) / p.timeToLive,
                    (end.b - p.color.b) / p.timeToLive, (end.a - p.color.a) / p.timeToLive};
    p.size = std::max(0.0f, config_.startSize + config_.startSizeVar * random11());
    if (config_.endSize >= 0) {
        const float endSize = std::max(0.0f, config_.endSize + config_.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / p.timeToLive;
    }
    const float a = degreesToRadians(config_.angle + config_.angleVar * random11());
    if (config_.mode == ParticleConfig::Mode::GRAVITY) {
        const float v = config_.speed + config_.speedVar * random11();
        p.direction = Vec2(std::cos(a), std::sin(a)) * v;
        p.radialAccel = config_.radialAccel + config_.radialAccelVar * random11();
        p.tangentialAccel = config_.tangentialAccel + config_.tangentialAccelVar * random11();
    } else {
        p.radius = config_.startRadius + config_.startRadiusVar * random11();
        p.deltaRadius = (config_.endRadius - p.radius) / p.timeToLive;
        p.angle = a;
        // Converted here, so despite its name the field holds radians per second, as stepParticle
        // needs for the angle.
        p.degreesPerSecond =
            degreesToRadians(config_.rotatePerSecond + config_.rotatePerSecondVar * random11());
    }
    particles_.push_back(p);
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (config_.mode == ParticleConfig::Mode::GRAVITY) {
        // The position is relative to the emitter, so its direction points away from the origin;
        // the tangential is that turned 90 degrees counter-clockwise.
        const Vec2 radial = p.position.normalized();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first and the new velocity moves the particle: direction (10, 0) with
        // gravity (0, -100) and dt 0.1 becomes (10, -10), a move of (1, -1).
        p.direction += accel * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is rebuilt from angle and radius, replacing the random offset given at
        // birth. With the minus signs, angle 0 at radius 50 lies at (-50, 0).
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        // Seconds between two births. At 50 per second that is 0.02, so a dt of 0.05 emits two
        // particles and carries 0.01 over to the next update.
        const float rate = 1.0f / config_.emissionRate;
        // Time spent full is not counted, so it does not come out as a burst once particles die.
        if (!isFull()) emitCounter_ += dt;
        while (!isFull() && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    // Particles born in this update are aged and stepped by the whole dt as well. Those whose time
    // has run out are not moved, only erased below.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) stepParticle(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // Checked after the erase, so the node leaves in the same update in which its last particle
    // dies. This stays last, since the node is detached here.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        // Kept alive to the end of the frame: the scheduler is still inside our update.
        retain();
        autorelease();
        removeFromParent();
    }
}

}  // namespace eng

namespace eng {
namespace {

// Clamps before scaling so that the cast cannot wrap, and rounds to nearest: 0.5 gives 127.5,
// stored as 128.
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

Vec2 ParticleSystem::particlePosition(const Particle& particle) const {
    switch (positionType_) {
        case PositionType::FREE:
            // Cancels the emitter's movement since birth: born with the emitter at (100, 50) and
            // drawn with it at (130, 50), the particle is shifted by (-30, 0).
            return particle.position + (particle.start - convertToWorldSpace(Vec2()));
        case PositionType::RELATIVE:
            return particle.position + (particle.start - getPosition());
        case PositionType::GROUPED:
            break;
    }
    return particle.position;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    // The same for every particle, so it is worked out once; without a texture the quads get
    // default coordinates.
    const QuadUv whole =
        texture_ ? quadUv(texture_->getContentSize(), Rect(Vec2(), texture_->getContentSize()), false)
                 : QuadUv{};
    buffer_.clear();
    buffer_.setTransform(nodeToWorld);
    for (const Particle& p : particles_) {
        const Vec2 centre = particlePosition(p);
        const float half = p.size / 2;
        const Color4B color(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a));
        buffer_.addQuad(Rect(centre.x - half, centre.y - half, p.size, p.size), whole, color);
    }
    buffer_.draw(renderer, texture_.get(), config_.blend);
}

}  // namespace eng
