#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/draw/SpriteFrame.h"

namespace eng {

class Dictionary;

// Sprite frames by name, filled from texture-atlas property lists. Main thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    static void destroyInstance();

    // Reads an atlas list once; its texture is the metadata's file (beside the
    // list), else the list's name with .png. False (and a log line) when the
    // list or its texture cannot be read. Frames outside the texture are skipped.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithDictionary(const Dictionary& dictionary, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no frame has that name (or alias).
    SpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFromFile(const std::string& plist, const std::string& textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::string> aliases_;
    std::unordered_map<std::string, std::unordered_set<std::string>> framesByFile_;
};

}  // namespace eng
