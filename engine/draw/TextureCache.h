#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"

namespace eng {

class Image;
class ImageDecodeWorker;

// Textures by full path: a picture is read and decoded once and shared until
// it is purged. A picture may also be packed into an atlas with others that are
// drawn together (so that they share one upload and one draw call): the pack's
// index (kPackedIndex at the search root, read on first need) lists each atlas
// picture with the names and rectangles of the pictures it holds. A packed
// picture is a region of its atlas, loaded with it, and is cached by its name; a
// file of that name wins. A picture packed into several atlases (pictures shared
// by sets that are shown apart) comes from the first of them already loaded or
// loading, else from the first listed. Main thread; only its worker thread
// decodes elsewhere.
class TextureCache {
public:
    static constexpr const char* kPackedIndex = "packed.plist";

    // Gets the texture, or null when the picture is missing or does not decode.
    using AsyncCallback = std::function<void(Texture2D* texture)>;

    static TextureCache& getInstance();
    static void destroyInstance();

    // The texture of a picture file (PNG or JPEG) or of a packed picture, loading it
    // on first use. Null, with a log line, when it is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // Whether addImage finds a picture by that name (a file or a packed picture).
    bool hasPicture(const std::string& path);
    // The atlas picture a packed picture would come from now; empty when it is not packed.
    std::string packedAtlasFor(const std::string& path);
    // Loads a picture without holding up the frame: the file is read and decoded
    // on the cache's worker thread (started on first use), then the texture is
    // made, cached and `callback` called on the main thread by a later frame step
    // (through the director's main-thread tasks). It never calls back from inside
    // this call: a picture already cached, or a file that is missing (one log
    // line), answers at the next frame step; a file that does not decode answers
    // null (one log line). Requests for a picture already being decoded share
    // that decode. `target`, when given, is retained until its callback has run
    // or has been dropped, so a callback bound to it cannot outlive it.
    void addImageAsync(const std::string& path, Ref* target, AsyncCallback callback);
    void addImageAsync(const std::string& path, AsyncCallback callback) {
        addImageAsync(path, nullptr, std::move(callback));
    }
    // Drops the callbacks still waiting for `target` and releases it; the
    // pictures still load into the cache.
    void cancelImageAsync(Ref* target);
    // Decodes asked of the worker and not yet back (one per picture, however many wait).
    size_t getAsyncLoadCount() const { return decodesInFlight_; }

    // Keeps a texture made elsewhere under a key of the caller's choosing.
    void addTexture(const std::string& key, Texture2D* texture);
    // The cached texture for a path or key, without loading; null when absent.
    Texture2D* textureForKey(const std::string& pathOrKey) const;

    // After a lost drawing context: every texture uploads its kept pixels again
    // at its next draw.
    void reloadAllTextures();
    // Drops the textures that nobody but the cache holds. Pictures still being
    // decoded are not affected: they arrive in the cache when done.
    void removeUnusedTextures();
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    size_t getTextureCount() const { return textures_.size(); }

    // What the cached textures cost: `pixelBytes` is what their uploads hold (four bytes
    // a pixel, two for grey ones), `keptBytes` the decoded pixels held beside them here.
    struct Memory {
        size_t textures = 0;
        size_t pixelBytes = 0;
        size_t keptBytes = 0;
    };
    Memory getMemory() const;

private:
    struct Link;
    // Where a packed picture lies: its atlas picture and the rectangle in it.
    struct Placement {
        std::string atlas;
        Rect rect;
    };
    struct Waiter {
        RefPtr<Ref> target;
        AsyncCallback callback;
        // A packed picture waits for its atlas and is answered with its region.
        std::string packedName;
        Rect packedRect;
    };
    struct Answer {
        Waiter waiter;
        RefPtr<Texture2D> texture;
    };

    TextureCache();
    // Drops every waiting callback and releases its target, after the worker has stopped.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    std::string keyFor(const std::string& path) const;
    // The cached texture for a name, by the names seen before (no file lookup).
    Texture2D* cachedTexture(const std::string& path) const;
    // The full path of an existing picture (remembered), or empty text.
    std::string resolve(const std::string& path);
    // Caches a decoded picture; null, with the log line, for one that failed.
    Texture2D* insertDecoded(const std::string& fullPath, Image& image, const std::string& failure);
    // Where a packed picture comes from now (see the class comment); null when not packed.
    const Placement* placementFor(const std::string& name);
    void readPackedIndex();
    // The cached region of a packed picture, made from its atlas when missing.
    Texture2D* regionFor(const std::string& name, Texture2D* atlas, const Rect& rect);

    void answerNextFrame(Waiter waiter, Texture2D* texture);
    void deliverAnswer(uint64_t id);
    void requestDecode(const std::string& fullPath);
    void finishDecode(const std::string& fullPath, Image& image, const std::string& failure);
    // Calls back one answer at a time, so a callback may cancel those after it.
    void deliver(std::vector<Answer> answers);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    // Names already resolved to a full path, so a cache hit costs no file lookup.
    std::unordered_map<std::string, std::string> resolvedNames_;
    // Packed pictures by name, each with its places in the index's order.
    std::unordered_map<std::string, std::vector<Placement>> packed_;
    bool packedIndexRead_ = false;

    // What the posted main-thread tasks reach the cache through: cleared when the
    // cache goes, so a task that runs later does nothing.
    std::shared_ptr<Link> link_;
    std::unique_ptr<ImageDecodeWorker> worker_;
    // Callbacks waiting for a decode, by full path.
    std::unordered_map<std::string, std::vector<Waiter>> decoding_;
    // Callbacks answered at the next frame, by request number.
    std::map<uint64_t, Answer> answers_;
    std::deque<Answer> delivering_;
    uint64_t nextAnswerId_ = 1;
    size_t decodesInFlight_ = 0;
};

}  // namespace eng
