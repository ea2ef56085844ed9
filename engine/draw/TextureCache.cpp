/*
 * Keeps textures by key: pictures from files, rectangles of packed atlases and textures added by
 * hand. A requested path is looked up among the cached textures, then resolved to a full path,
 * then sought in the packed index; a miss is decoded on the calling thread or by a worker.
 * Requests for a picture already being decoded by the worker share one list of waiters. Results
 * come back through the main thread's queue, and an answer can be cancelled until it is taken out
 * for its callback. Queued tasks reach the cache through a shared link that the destructor clears.
 */
#include "engine/draw/TextureCache.h"

#include <iterator>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/draw/Image.h"
#include "engine/draw/ImageDecodeWorker.h"
#include "engine/draw/PlistGeometry.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {
TextureCache* g_instance = nullptr;
}

// Queued tasks share ownership of this, so it outlives the cache; a null pointer in it tells them
// to do nothing.
struct TextureCache::Link {
    TextureCache* cache = nullptr;
};

TextureCache& TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        ResetRegistry::add(&TextureCache::destroyInstance);
    }
    return *g_instance;
}

void TextureCache::destroyInstance() {
    // Targets released by the destructor may look for the cache: they find none.
    TextureCache* cache = g_instance;
    g_instance = nullptr;
    delete cache;
}

TextureCache::TextureCache() : link_(std::make_shared<Link>(Link{this})) {}

TextureCache::~TextureCache() {
    // Tasks already in the main thread's queue stop at this null, and so does the loop in deliver
    // when a callback has ended the cache.
    link_->cache = nullptr;
    // Joins the thread; a picture it finishes now is never delivered. The
    // waiting callbacks and their targets go with the members, on this thread.
    worker_.reset();
}

// Finds the key a path has in textures_, or empty when there is none, without recording anything;
// resolve does the recording. A remembered name is returned without asking the file system again.
std::string TextureCache::keyFor(const std::string& path) const {
    if (textures_.count(path)) return path;
    if (auto it = resolvedNames_.find(path); it != resolvedNames_.end()) return it->second;
    // Only an existing file has a full path; asking for others would only log.
    auto& files = FileUtils::getInstance();
    return files.isFileExist(path) ? files.fullPathForFilename(path) : std::string();
}

// Never touches the file system, unlike keyFor. A remembered name can outlast its texture, hence
// the second search.
Texture2D* TextureCache::cachedTexture(const std::string& path) const {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    if (auto name = resolvedNames_.find(path); name != resolvedNames_.end()) {
        if (auto it = textures_.find(name->second); it != textures_.end()) return it->second.get();
    }
    return nullptr;
}

std::string TextureCache::resolve(const std::string& path) {
    std::string fullPath = keyFor(path);
    // Later lookups by the short path then skip the file check. A path that is already full needs
    // no entry.
    if (!fullPath.empty() && fullPath != path) resolvedNames_[path] = fullPath;
    return fullPath;
}

Texture2D* TextureCache::insertDecoded(const std::string& fullPath, Image& image,
                                       const std::string& failure) {
    if (image.empty()) {
        Log::error("TextureCache: cannot read picture %s: %s", fullPath.c_str(), failure.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image, fullPath);
    // emplace leaves an existing entry alone, so callers must look the key up first, or the
    // texture returned would not be the cached one.
    textures_.emplace(fullPath, texture);
    return texture;
}

// ---- packed pictures

void TextureCache::readPackedIndex() {
    // Set before reading, so that a missing or unreadable index is not tried again at every
    // lookup.
    packedIndexRead_ = true;
    auto& files = FileUtils::getInstance();
    if (!files.isFileExist(kPackedIndex)) return;
    Dictionary* index = Dictionary::createWithContentsOfFile(kPackedIndex);
    if (!index) return;
    // The index maps each atlas to a dictionary of picture names and rectangle texts. An entry
    // whose text does not parse is left out, and a name found in several atlases collects one
    // placement for each.
    for (const auto& [atlas, value] : *index) {
        const Dictionary* pictures = value.asDict();
        if (!pictures) continue;
        for (const auto& [name, text] : *pictures) {
            std::optional<Rect> rect = parsePlistRect(text.asString());
            if (rect) packed_[name].push_back({atlas, *rect});
        }
    }
}

const TextureCache::Placement* TextureCache::placementFor(const std::string& name) {
    if (!packedIndexRead_) readPackedIndex();
    auto it = packed_.find(name);
    if (it == packed_.end() || it->second.empty()) return nullptr;
    // Prefers an atlas that is loaded or being decoded, which spares loading another one for the
    // same picture; otherwise the first placement is taken.
    for (const Placement& place : it->second) {
        const std::string atlas = resolve(place.atlas);
        if (!atlas.empty() && (textures_.count(atlas) || decoding_.count(atlas))) return &place;
    }
    return &it->second.front();
}

Texture2D* TextureCache::regionFor(const std::string& name, Texture2D* atlas, const Rect& rect) {
    if (!atlas) return nullptr;
    // Several waiters may want the same packed picture: the first creates the region and the
    // others get it from here.
    if (Texture2D* cached = cachedTexture(name)) return cached;
    Texture2D* region = Texture2D::createRegion(atlas, rect, name);
    if (!region) {
        Log::error("TextureCache: %s lies outside its atlas %s", name.c_str(), atlas->getKey().c_str());
        return nullptr;
    }
    textures_.emplace(name, region);
    return region;
}

// Runs from the cheapest test to the dearest and decodes nothing, so a file that exists counts
// even if it later proves unreadable.
bool TextureCache::hasPicture(const std::string& path) {
    if (path.empty()) return false;
    return cachedTexture(path) || !keyFor(path).empty() || placementFor(path);
}

std::string TextureCache::packedAtlasFor(const std::string& path) {
    // A cached texture or a file of that name comes before a packed picture, as in addImage.
    if (path.empty() || !keyFor(path).empty()) return {};
    const Placement* place = placementFor(path);
    return place ? place->atlas : std::string();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Texture2D* cached = cachedTexture(path)) return cached;
    const std::string fullPath = resolve(path);
    if (fullPath.empty()) {
        if (const Placement* place = placementFor(path)) {
            // A copy, so the nested addImage call and the rectangle read beside it do not depend
            // on a pointer into packed_.
            const Placement chosen = *place;
            return regionFor(path, addImage(chosen.atlas), chosen.rect);
        }
        Log::error("TextureCache: no picture %s", path.c_str());
        return nullptr;
    }
    // Two paths can lead to one file. The first lookup misses when this path had not been resolved
    // before, and without this one the file would be decoded twice.
    if (Texture2D* cached = cachedTexture(fullPath)) return cached;
    // Does not wait for a decode of the same file already on the worker; finishDecode later finds
    // this texture and drops its own pixels.
    ImageDecodeWorker::Result decoded = ImageDecodeWorker::decode(fullPath);
    return insertDecoded(fullPath, decoded.image, decoded.failure);
}

// ---- asynchronous loading

void TextureCache::addImageAsync(const std::string& path, Ref* target, AsyncCallback callback) {
    // Each branch below parks the waiter in answers_ or decoding_ rather than calling it here, so
    // cached pictures and failures are also answered through the queue.
    Waiter waiter{target, std::move(callback), {}, {}};
    if (Texture2D* cached = path.empty() ? nullptr : cachedTexture(path)) {
        answerNextFrame(std::move(waiter), cached);
        return;
    }
    std::string fullPath = path.empty() ? std::string() : resolve(path);
    if (fullPath.empty()) {
        const Placement* place = path.empty() ? nullptr : placementFor(path);
        if (!place) {
            Log::error("TextureCache: no picture %s", path.c_str());
            answerNextFrame(std::move(waiter), nullptr);
            return;
        }
        fullPath = resolve(place->atlas);
        if (fullPath.empty()) {
            Log::error("TextureCache: no atlas %s for %s", place->atlas.c_str(), path.c_str());
            answerNextFrame(std::move(waiter), nullptr);
            return;
        }
        // A name here tells finishDecode that the file being decoded is an atlas and that this
        // waiter wants a region of it.
        waiter.packedName = path;
        waiter.packedRect = place->rect;
        if (Texture2D* atlas = cachedTexture(fullPath)) {
            answerNextFrame(std::move(waiter), regionFor(path, atlas, place->rect));
            return;
        }
    }
    if (Texture2D* cached = cachedTexture(fullPath)) {
        answerNextFrame(std::move(waiter), cached);
        return;
    }
    // Only the request that creates the entry starts a decode: three requests for one file give
    // one decode and three waiters. placementFor also reads the entry as a sign that an atlas is
    // on its way.
    auto [loading, first] = decoding_.try_emplace(fullPath);
    loading->second.push_back(std::move(waiter));
    if (first) requestDecode(fullPath);
}

void TextureCache::requestDecode(const std::string& fullPath) {
    if (!worker_) {
        worker_ = std::make_unique<ImageDecodeWorker>();
        // The worker posts to the director's queue: the cache must stop it first.
        ResetRegistry::addNewest(&TextureCache::destroyInstance);
    }
    ++decodesInFlight_;
    // Fetched here and captured, so the worker thread never has to call the director.
    std::shared_ptr<TaskQueue> queue = Director::getInstance()->getScheduler()->getMainThreadQueue();
    // On the worker thread: only the pixels and the link travel, never an engine object.
    worker_->request(fullPath, [queue, link = link_](ImageDecodeWorker::Result result) {
        // Held by a shared pointer, so copying the task does not copy the pixels.
        auto decoded = std::make_shared<ImageDecodeWorker::Result>(std::move(result));
        queue->post([link, decoded] {
            // Runs on the main thread, where the link is also cleared, so the test and the call
            // cannot be split by the destructor.
            if (link->cache) link->cache->finishDecode(decoded->path, decoded->image, decoded->failure);
        });
    });
}

void TextureCache::finishDecode(const std::string& fullPath, Image& image, const std::string& failure) {
    --decodesInFlight_;
    std::vector<Waiter> waiters;
    if (auto it = decoding_.find(fullPath); it != decoding_.end()) {
        // The list is taken and the entry erased before any callback runs, so a callback that asks
        // for the same file again does not change the list being answered.
        waiters = std::move(it->second);
        decoding_.erase(it);
    }
    // addImage may have loaded the picture meanwhile; it keeps its one texture.
    Texture2D* texture = cachedTexture(fullPath);
    // Happens even when all waiters have cancelled: the picture is cached for the next request.
    if (!texture) texture = insertDecoded(fullPath, image, failure);
    std::vector<Answer> answers;
    for (Waiter& waiter : waiters) {
        // Must precede the move of the waiter below. After a failed decode both branches give
        // null, so each waiter still gets its answer.
        Texture2D* answer =
            waiter.packedName.empty() ? texture : regionFor(waiter.packedName, texture, waiter.packedRect);
        answers.push_back({std::move(waiter), answer});
    }
    deliver(std::move(answers));
}

void TextureCache::answerNextFrame(Waiter waiter, Texture2D* texture) {
    // The task carries a number, not a pointer: if the answer is cancelled first, deliverAnswer
    // finds no such number and stops.
    const uint64_t id = nextAnswerId_++;
    answers_.emplace(id, Answer{std::move(waiter), texture});
    Director::getInstance()->getScheduler()->performFunctionInMainThread([link = link_, id] {
        if (link->cache) link->cache->deliverAnswer(id);
    });
}

void TextureCache::deliverAnswer(uint64_t id) {
    auto it = answers_.find(id);
    if (it == answers_.end()) return;  // cancelled
    std::vector<Answer> answer;
    answer.push_back(std::move(it->second));
    // Erased before the callback runs, since that may add to or cancel entries of answers_.
    answers_.erase(it);
    deliver(std::move(answer));
}

void TextureCache::deliver(std::vector<Answer> answers) {
    for (Answer& answer : answers) delivering_.push_back(std::move(answer));
    // A local copy, because a callback may destroy the cache and link_ with it. The loop tests the
    // link before it touches delivering_, which would be gone as well.
    const std::shared_ptr<Link> link = link_;
    while (link->cache && !delivering_.empty()) {
        // Taken out first: the callback may cancel the ones after it, or end the cache.
        Answer answer = std::move(delivering_.front());
        delivering_.pop_front();
        // The local answer keeps the callback and its target alive during the call, even if the
        // cache ends meanwhile.
        if (answer.waiter.callback) answer.waiter.callback(answer.texture.get());
    }
}

// A waiter can sit in three places: with a running decode, among the answers for a later frame, or
// in the delivery queue. All three are searched.
void TextureCache::cancelImageAsync(Ref* target) {
    if (!target) return;
    // Released after the lists are consistent again: a target's destructor may call in.
    std::vector<Waiter> dropped;
    auto take = [&](Waiter& waiter) {
        if (waiter.target.get() != target) return false;
        dropped.push_back(std::move(waiter));
        return true;
    };
    // An emptied list keeps its entry: the decode goes on, and a new request for the file joins it
    // instead of starting another.
    for (auto& [path, waiters] : decoding_) std::erase_if(waiters, take);
    for (auto it = answers_.begin(); it != answers_.end();) {
        it = take(it->second.waiter) ? answers_.erase(it) : std::next(it);
    }
    // An answer whose callback is running has already left this queue, so a callback may cancel
    // its own target.
    std::erase_if(delivering_, [&](Answer& answer) { return take(answer.waiter); });
}

// ---- the cached textures

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    // The empty key must stay out of textures_: keyFor returns it for an unknown path, and
    // textureForKey then searches for it.
    if (key.empty() || !texture) return;
    // Replaces what the key held, unlike the emplace calls; holders of the old texture keep it.
    textures_[key] = texture;
}

// Never loads a picture, though the second search may ask the file system for the full path.
Texture2D* TextureCache::textureForKey(const std::string& pathOrKey) const {
    if (auto it = textures_.find(pathOrKey); it != textures_.end()) return it->second.get();
    auto it = textures_.find(keyFor(pathOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::reloadAllTextures() {
    // Only the uploads are dropped, so pointers to the textures stay valid. At the next upload,
    // pictures whose pixels were handed over are decoded from their files again.
    for (auto& entry : textures_) entry.second->forgetBackendSlot();
}

TextureCache::Memory TextureCache::getMemory() const {
    Memory memory;
    for (const auto& entry : textures_) {
        const Texture2D& texture = *entry.second;
        ++memory.textures;
        // A region's pixels are its atlas's.
        if (!texture.getAtlas())
            memory.pixelBytes += static_cast<size_t>(texture.getPixelsWide()) *
                                 static_cast<size_t>(texture.getPixelsHigh()) *
                                 bytesPerPixel(texture.pixelLayout());
        // Counts what is held now, while pixelBytes counts the full picture: a 100 x 50 grey file
        // adds 10000 there, but nothing here once a backend has taken its pixels.
        memory.keptBytes += texture.getKeptBytes();
    }
    return memory;
}

void TextureCache::removeUnusedTextures() {
    // Regions hold their atlas: an atlas is unused once its regions have gone.
    for (bool removed = true; removed;) {
        removed = false;
        for (auto it = textures_.begin(); it != textures_.end();) {
            // A count of one means that only this map holds the texture. If an atlas is visited
            // before its last region, the first pass frees the region, the second the atlas, and
            // the third finds nothing and ends the loop.
            if (it->second->getReferenceCount() == 1) {
                it = textures_.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }
}

void TextureCache::removeAllTextures() {
    // Drops only the map's references: textures in use live on, and remembered names and running
    // decodes stay.
    textures_.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Searches by address, since addTexture may have stored the texture under a key other than its
    // own.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) {
    // The exact key goes first, which covers regions and textures added by hand; only then is the
    // path resolved.
    if (textures_.erase(pathOrKey)) return;
    textures_.erase(keyFor(pathOrKey));
}

}  // namespace eng
