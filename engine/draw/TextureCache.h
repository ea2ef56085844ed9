#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"

namespace eng {

// Textures by full path: a picture is read and decoded once and shared until
// it is purged. Main thread.
class TextureCache {
public:
    static TextureCache& getInstance();
    static void destroyInstance();

    // The texture of a picture file (PNG or JPEG), loading it on first use.
    // Null, with a log line, when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // Keeps a texture made elsewhere under a key of the caller's choosing.
    void addTexture(const std::string& key, Texture2D* texture);
    // The cached texture for a path or key, without loading; null when absent.
    Texture2D* textureForKey(const std::string& pathOrKey) const;

    // After a lost drawing context: every texture uploads its kept pixels again
    // at its next draw.
    void reloadAllTextures();
    // Drops the textures that nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    void forgetStaleNames();

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    // Names already resolved to a full path, so a cache hit costs no file lookup.
    std::unordered_map<std::string, std::string> resolvedNames_;
};

}  // namespace eng
