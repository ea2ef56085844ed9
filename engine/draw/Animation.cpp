/*
 * Builds the frame lists of animations and keeps animations by name in one shared cache. Frames
 * from files and textures pass through addSpriteFrame like ready-made ones, so its null check
 * covers them all. The cache is created on first use and holds a reference to each animation until
 * the entry is removed or the cache destroyed.
 */
#include "engine/draw/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/TextureCache.h"

namespace eng {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

// Null frames are skipped and add no time: three pointers, one of them null, at 0.1 s each make a
// pass of 0.2 s.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        Log::error("Animation: no picture %s for a frame", file.c_str());
        return;
    }
    addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

namespace {
AnimationCache* g_cache = nullptr;
}

AnimationCache& AnimationCache::getInstance() {
    if (!g_cache) {
        g_cache = new AnimationCache();
        // Runs for each new cache, so one created after destroyInstance is registered too.
        ResetRegistry::add(&AnimationCache::destroyInstance);
    }
    return *g_cache;
}

void AnimationCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    removeAnimationByName(name);
    animations_.emplace_back(name, animation);
}

// addAnimation keeps names unique, so the first match is the only one. The caller gets a plain
// pointer; the reference stays with the cache.
Animation* AnimationCache::animationByName(const std::string& name) const {
    for (const auto& [key, animation] : animations_) {
        if (key == name) return animation.get();
    }
    return nullptr;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    std::erase_if(animations_, [&](const auto& entry) { return entry.first == name; });
}

}  // namespace eng
