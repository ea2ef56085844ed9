/*
 * Finds pictures by name, trying an image file before a sprite frame, and builds frame-by-frame
 * actions from numbered files. textureForFile and FindSpriteFrame are the two lookups behind the
 * texture and sprite functions. CreateAnimHelper uses formatFrameName for each file name and looks
 * only among files, not sprite frames.
 */
#include "ui/ext/SpriteSafe.h"

#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace {

// Only names that are files go to the texture cache, so a frame name costs no failed load.
eng::Texture2D* textureForFile(const std::string& name) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    if (!cache.hasPicture(name)) return nullptr;
    return cache.addImage(name);
}

}  // namespace

eng::SpriteFrame* FindSpriteFrame(const std::string& name) {
    // An empty name counts as no picture, which the callers also leave out of the log.
    if (name.empty()) return nullptr;
    return eng::SpriteFrameCache::getInstance().spriteFrameByName(name);
}

eng::Texture2D* GetTextureSafe(const std::string& name, eng::Rect& rect, bool& rotated) {
    rotated = false;
    if (eng::Texture2D* texture = textureForFile(name)) {
        // A picture from its own file fills the whole texture, so its rectangle starts at the
        // origin.
        rect = eng::Rect(eng::Vec2(), texture->getContentSize());
        return texture;
    }
    eng::SpriteFrame* frame = FindSpriteFrame(name);
    if (!frame) {
        if (!name.empty()) eng::Log::error("no picture or sprite frame %s", name.c_str());
        return nullptr;
    }
    rect = frame->getRect();
    if (frame->isRotated()) {
        rotated = true;
        // A rotated 40 x 20 frame covers 20 x 40 in the atlas, so the sides are swapped to match
        // the texture area.
        std::swap(rect.size.width, rect.size.height);
    }
    return frame->getTexture();
}

eng::Sprite* CreateSpriteSafe(const std::string& name, bool* fromFrame) {
    if (fromFrame) *fromFrame = false;
    // When the file is listed but addImage gives no texture, the name still gets its chance as a
    // sprite frame.
    if (textureForFile(name)) return eng::Sprite::create(name);
    eng::SpriteFrame* frame = FindSpriteFrame(name);
    if (!frame) {
        if (!name.empty()) eng::Log::error("no picture or sprite frame %s", name.c_str());
        return nullptr;
    }
    if (fromFrame) *fromFrame = true;
    return eng::Sprite::createWithSpriteFrame(frame);
}

// Copies the text while replacing the single number conversion and turning "%%" into "%":
// "run_%02d.png" with 3 gives "run_03.png". Only a conversion checked here reaches snprintf, so
// the format cannot ask for arguments that are not passed.
std::optional<std::string> formatFrameName(const std::string& format, int number) {
    std::string result;
    bool converted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        size_t end = format.find_first_not_of("0123456789", i + 1);
        // The distance from '%' to 'd' is 1 for "%d" and 3 for "%02d"; "%123d" gives 4 and is
        // refused, as is a second conversion.
        if (converted || end == std::string::npos || format[end] != 'd' || end - i > 3) return std::nullopt;
        const std::string spec = format.substr(i, end - i + 1);  // "%d", "%02d", ... at most two width digits
        char digits[32];
        std::snprintf(digits, sizeof digits, spec.c_str(), number);
        result += digits;
        converted = true;
        // The loop's own increment then moves past the 'd'.
        i = end;
    }
    if (!converted) return std::nullopt;
    return result;
}

eng::Animate* CreateAnimHelper(float delay, unsigned loops, const std::string& format, int first, int count) {
    eng::Animation* animation = eng::Animation::create();
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> name = formatFrameName(format, first + i);
        if (!name) {
            eng::Log::error("animation frames: \"%s\" is not a file-name format with one number",
                            format.c_str());
            // The format is checked as part of making each name, so a bad one already ends the
            // first round.
            return nullptr;
        }
        if (eng::Texture2D* texture = textureForFile(*name))
            animation->addSpriteFrameWithTexture(texture, eng::Rect(eng::Vec2(), texture->getContentSize()));
        else
            eng::Log::error("animation frame %s is missing", name->c_str());
    }
    // Missing pictures are logged and skipped, so a gap shortens the animation. Null results only
    // if none loaded, which includes a count of zero or less.
    if (animation->getFrames().empty()) return nullptr;
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    animation->setRestoreOriginalFrame(false);
    return eng::Animate::create(animation);
}
