/*
 * Resolves a name to a texture or sprite, trying an image file first and the sprite frame cache
 * second, so a file hides a frame of the same name.
 */
#include "ui/SpriteSafe.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"

namespace {

// Only names that are files go to the texture cache, so a frame name costs no failed load.
eng::Texture2D* textureForFile(const std::string& name) {
    if (name.empty() || !eng::FileUtils::getInstance().isFileExist(name)) return nullptr;
    // When addImage returns null, the callers go on to look for a frame.
    return eng::TextureCache::getInstance().addImage(name);
}

}  // namespace

eng::SpriteFrame* FindSpriteFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    return eng::SpriteFrameCache::getInstance().spriteFrameByName(name);
}

eng::Texture2D* GetTextureSafe(const std::string& name, eng::Rect& rect, bool& rotated) {
    // On failure only `rotated` has been written; `rect` keeps the caller's value.
    rotated = false;
    if (eng::Texture2D* texture = textureForFile(name)) {
        rect = eng::Rect(eng::Vec2(), texture->getContentSize());
        return texture;
    }
    eng::SpriteFrame* frame = FindSpriteFrame(name);
    if (!frame) {
        // An empty name counts as "no picture wanted" and returns null without a log line.
        if (!name.empty()) eng::Log::error("no picture or sprite frame %s", name.c_str());
        return nullptr;
    }
    rect = frame->getRect();
    if (frame->isRotated()) {
        rotated = true;
        // A frame rectangle of 40 by 100 is handed out as 100 by 40.
        std::swap(rect.size.width, rect.size.height);
    }
    return frame->getTexture();
}

eng::Sprite* CreateSpriteSafe(const std::string& name, bool* fromFrame) {
    if (fromFrame) *fromFrame = false;
    if (textureForFile(name)) return eng::Sprite::create(name);
    eng::SpriteFrame* frame = FindSpriteFrame(name);
    if (!frame) {
        if (!name.empty()) eng::Log::error("no picture or sprite frame %s", name.c_str());
        return nullptr;
    }
    if (fromFrame) *fromFrame = true;
    return eng::Sprite::createWithSpriteFrame(frame);
}
