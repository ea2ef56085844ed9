/*
 * Loads atlas lists into a table of named frames and looks frames up by name or alias. Loading
 * parses the list, finds its texture through the texture cache and stores the frames that fit
 * inside it. Three tables work together: frames_ holds the frames, aliases_ maps a second name to
 * a frame's name, and framesByFile_ records which names a list brought in, which also marks that
 * list as read.
 */
#include "engine/draw/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/AtlasPlist.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Dictionary.h"

namespace eng {
namespace {

SpriteFrameCache* g_instance = nullptr;

// Keeps the slash, so a file name can be appended directly: "ui/list.plist" gives "ui/", and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, not to an extension: "ui.v2/list" becomes
    // "ui.v2/list.png", while "ui/list.plist" becomes "ui/list.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

bool insideTexture(const Rect& area, const Texture2D& texture) {
    Size size = texture.getContentSize();
    // Touching the edge is still inside: an area ending at x = 256 fits a texture 256 wide.
    return area.getMaxX() <= size.width && area.getMaxY() <= size.height;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    if (!g_instance) {
        g_instance = new SpriteFrameCache();
        // Registered each time an instance is built, as getInstance makes a new one after
        // destroyInstance.
        ResetRegistry::add(&SpriteFrameCache::destroyInstance);
    }
    return *g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    // Must be null again, or the next getInstance would return the deleted cache.
    g_instance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFromFile(plist, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFromFile(plist, textureFile);
}

bool SpriteFrameCache::addFromFile(const std::string& plist, const std::string& textureFile) {
    // The list's path alone is the key, so a second call for the same list returns true without
    // looking at the texture file given.
    if (framesByFile_.count(plist)) return true;
    Dictionary* dict = Dictionary::createWithContentsOfFile(plist);
    AtlasPlist atlas;
    if (!dict || !atlas.parse(*dict)) {
        Log::error("SpriteFrameCache: %s is not an atlas list", plist.c_str());
        return false;
    }
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        texturePath =
            atlas.textureFileName.empty() ? withPngExtension(plist) : folderOf(plist) + atlas.textureFileName;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        Log::error("SpriteFrameCache: no texture %s for %s", texturePath.c_str(), plist.c_str());
        return false;
    }
    // The entry is made only once list and texture have both loaded, so a failed load can be tried
    // again.
    auto& names = framesByFile_[plist];
    for (const AtlasPlist::Frame& f : atlas.frames) {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // Tests the area covered in the texture, not the shown rectangle, because width and height
        // are swapped there for a rotated frame. A skipped frame registers no aliases either.
        if (!insideTexture(frame->getTextureArea(), *texture)) {
            Log::error("SpriteFrameCache: frame %s lies outside %s", f.name.c_str(), texturePath.c_str());
            continue;
        }
        addSpriteFrame(frame, f.name);
        names.insert(f.name);
        for (const std::string& alias : f.aliases) aliases_[alias] = f.name;
    }
    return true;
}

// These frames are not recorded under a list, so removeSpriteFramesFromFile does not find them
// through this call.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const Dictionary& dictionary, Texture2D* texture) {
    AtlasPlist atlas;
    if (!texture || !atlas.parse(dictionary)) return false;
    for (const AtlasPlist::Frame& f : atlas.frames) {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (insideTexture(frame->getTextureArea(), *texture)) addSpriteFrame(frame, f.name);
    }
    return true;
}

// A frame stored under a name already in use replaces the old one. A null frame or an empty name
// is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

// Frame names take precedence over aliases, and an alias is followed one step only. An alias
// stores a name, not a frame, so it finds a replacement frame and gives null once its frame is
// removed.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        auto alias = aliases_.find(name);
        if (alias == aliases_.end()) return nullptr;
        it = frames_.find(alias->second);
        if (it == frames_.end()) return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    aliases_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesByFile_.find(plist);
    if (it == framesByFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    framesByFile_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means the cache holds the only reference. erase returns the next
        // iterator, which is why the loop advances only when the frame is kept.
        if (it->second->getReferenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
    framesByFile_.clear();  // a list read again restores what was dropped
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    aliases_.clear();
    framesByFile_.clear();
}

}  // namespace eng
