#include "engine/draw/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Image.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {
TextureCache* g_instance = nullptr;
}

TextureCache& TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        ResetRegistry::add(&TextureCache::destroyInstance);
    }
    return *g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (textures_.count(path)) return path;
    if (auto it = resolvedNames_.find(path); it != resolvedNames_.end()) return it->second;
    // Only an existing file has a full path; asking for others would only log.
    auto& files = FileUtils::getInstance();
    return files.isFileExist(path) ? files.fullPathForFilename(path) : std::string();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    if (auto name = resolvedNames_.find(path); name != resolvedNames_.end()) {
        if (auto it = textures_.find(name->second); it != textures_.end()) return it->second.get();
    }
    const std::string fullPath = keyFor(path);
    if (fullPath.empty()) {
        Log::error("TextureCache: no picture %s", path.c_str());
        return nullptr;
    }
    if (fullPath != path) resolvedNames_[path] = fullPath;
    if (auto it = textures_.find(fullPath); it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithBytes(FileUtils::getInstance().getFileData(fullPath))) {
        Log::error("TextureCache: cannot read picture %s", fullPath.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image, fullPath);
    textures_.emplace(fullPath, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (key.empty() || !texture) return;
    textures_[key] = texture;
}

Texture2D* TextureCache::textureForKey(const std::string& pathOrKey) const {
    if (auto it = textures_.find(pathOrKey); it != textures_.end()) return it->second.get();
    auto it = textures_.find(keyFor(pathOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::reloadAllTextures() {
    for (auto& entry : textures_) entry.second->forgetBackendSlot();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) {
    if (textures_.erase(pathOrKey)) return;
    textures_.erase(keyFor(pathOrKey));
}

}  // namespace eng
