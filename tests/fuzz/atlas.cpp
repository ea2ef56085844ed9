// Arbitrary bytes as a texture-atlas property list, read into the sprite-frame cache.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/AtlasPlist.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/Texture2D.h"
#include "engine/platform/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static bool quiet = [] {
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Dictionary* dict = eng::Dictionary::createWithData(std::span<const uint8_t>(data, size));
    if (dict) {
        eng::AtlasPlist atlas;
        if (atlas.parse(*dict) && atlas.frames.size() > eng::AtlasPlist::kMaxFrames) __builtin_trap();
        eng::Texture2D* texture = eng::Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4));
        auto& cache = eng::SpriteFrameCache::getInstance();
        cache.addSpriteFramesWithDictionary(*dict, texture);
        // The names come from the separate parse above, while the areas come from the cache. A
        // name the cache does not hold gives null and is skipped.
        for (const auto& frame : atlas.frames) {
            if (eng::SpriteFrame* f = cache.spriteFrameByName(frame.name)) {
                const eng::Rect area = f->getTextureArea();
                // For example, a frame at x 60 with width 8 reaches 68 and traps on this 64 x 64
                // texture.
                if (area.getMaxX() > 64 || area.getMaxY() > 64 || area.origin.x < 0 || area.origin.y < 0)
                    __builtin_trap();  // frames outside the texture must be refused
            }
        }
        // The cache is shared by all runs in the process. Frames left behind could answer the next
        // input's lookups and make a result depend on earlier inputs.
        cache.removeSpriteFrames();
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
