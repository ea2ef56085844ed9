// Pictures loaded on the cache's worker thread (this program also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/draw/ImageDecodeWorker.h"
#include "engine/draw/TextureCache.h"
#include "engine/scene/Node.h"
#include "support/FrameLoop.h"

namespace {

using eng::Director;
using eng::Texture2D;
using eng::TextureCache;

// One callback's view of its answer.
struct Answer {
    bool called = false;
    // Not an owning pointer. After the step it is good for comparing, but may be followed only if
    // something else keeps the texture.
    Texture2D* texture = nullptr;
    int width = 0;  // read when called: a texture nobody keeps is gone after the step
    std::thread::id thread;
    uint64_t frame = 0;
};

// The callback writes through a reference, so the Answer must outlive the request, or the cache
// must drop the callback first.
TextureCache::AsyncCallback recordInto(Answer& answer) {
    return [&answer](Texture2D* texture) {
        answer.called = true;
        answer.texture = texture;
        answer.width = texture ? texture->getPixelsWide() : 0;
        answer.thread = std::this_thread::get_id();
        answer.frame = Director::getInstance()->getTotalFrames();
    };
}

// A target that notes where it was destroyed.
class Probe : public eng::Node {
public:
    // The creation reference goes to the autorelease pool, so after a pool reset the node lives
    // only as long as others hold it. The thread id it points to must outlive the node, because
    // the destructor writes there.
    static Probe* create(std::thread::id* destroyedOn) {
        auto* probe = new Probe();
        probe->destroyedOn_ = destroyedOn;
        probe->autorelease();
        return probe;
    }
    ~Probe() override { *destroyedOn_ = std::this_thread::get_id(); }

private:
    std::thread::id* destroyedOn_ = nullptr;
};

// Threads of this process named as the cache's worker, as the kernel lists them.
size_t decodeThreads() {
    size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // A thread can exit between being listed and being opened. The read then fails and leaves
        // the name empty.
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // Linux keeps at most 15 characters of a thread name, so the worker's name must fit within
        // that for this comparison to match.
        count += name == eng::ImageDecodeWorker::kThreadName;
    }
    return count;
}

// A joined thread leaves the kernel's list a moment after the join returns.
bool decodeThreadsFallTo(size_t expected) {
    // Polls up to 5000 times with a 1 ms sleep, so a count that never arrives fails after about
    // five seconds or a little more instead of hanging.
    for (int i = 0; i < 5000; ++i) {
        if (decodeThreads() == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class TextureCacheAsyncTest : public drawtest::DrawTest {
protected:
    // Runs frame steps until each listed answer has been called, and returns false if the wait
    // gives up first. Stepping is essential: callbacks are delivered by the director's steps, so
    // merely sleeping would not bring them.
    bool answered(const std::vector<Answer*>& answers) {
        return fishtest::stepUntilWithin([&] {
            for (const Answer* answer : answers)
                if (!answer->called) return false;
            return true;
        });
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }
    // Taken when the fixture is constructed, on the thread that runs the test.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(TextureCacheAsyncTest, AGoodPictureArrivesOnTheMainThreadAtALaterFrameStep) {
    struct Case {
        const char* name;
        eng::Size size;
        uint32_t pixel;
    };
    const Case cases[] = {{"small.png", {4, 2}, 0xFF0000FFu}, {"white8.jpg", {8, 8}, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<eng::Node> target = eng::Node::create();
        // Drops the pool's reference, leaving the RefPtr as the sole holder. The counts below
        // depend on this: 1 before the request, 2 while it is pending, 1 again after the callback.
        eng::AutoreleasePool::reset();
        Answer answer;
        const uint64_t askedAt = Director::getInstance()->getTotalFrames();
        cache().addImageAsync(c.name, target.get(), recordInto(answer));
        // Holds however fast the worker is, because no frame step has run since the request.
        EXPECT_FALSE(answer.called);
        EXPECT_EQ(cache().getAsyncLoadCount(), 1u);
        EXPECT_EQ(target->getReferenceCount(), 2u);  // held until called back

        ASSERT_TRUE(answered({&answer}));
        ASSERT_NE(answer.texture, nullptr);
        EXPECT_EQ(answer.texture->getContentSize(), c.size);
        EXPECT_EQ(answer.texture->pixelAt(0, 0), c.pixel);
        EXPECT_EQ(cache().textureForKey(c.name), answer.texture);
        EXPECT_EQ(answer.thread, mainThread);
        EXPECT_GT(answer.frame, askedAt);
        EXPECT_EQ(target->getReferenceCount(), 1u);
        EXPECT_EQ(cache().getAsyncLoadCount(), 0u);
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureCacheAsyncTest, AMissingOrBrokenPictureAnswersNullWithOneLogLine) {
    for (const char* name :
         {"nothing.png", "truncated.png", "truncated.jpg", "huffman_overflow.jpg", "make_fixtures.py", ""}) {
        SCOPED_TRACE(name);
        logLines.clear();
        Answer answer;
        cache().addImageAsync(name, recordInto(answer));
        EXPECT_FALSE(answer.called);
        ASSERT_TRUE(answered({&answer}));
        EXPECT_EQ(answer.texture, nullptr);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(name), std::string::npos) << logLines[0];
    }
    // Failures leave no entry behind, so a later request for the same name starts afresh.
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheAsyncTest, RequestsForOnePictureShareOneDecodeAndAnswerTogether) {
    Answer first, second, other;
    cache().addImageAsync("atlas.png", recordInto(first));
    cache().addImageAsync(dataPath("atlas.png"), recordInto(second));  // the same file by its full path
    // The count is of pictures being decoded, not of callbacks waiting: two requests that resolve
    // to one full path make a single load.
    EXPECT_EQ(cache().getAsyncLoadCount(), 1u);
    cache().addImageAsync("panel.png", recordInto(other));
    EXPECT_EQ(cache().getAsyncLoadCount(), 2u);

    ASSERT_TRUE(answered({&first, &second, &other}));
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(second.frame, first.frame);
    EXPECT_NE(other.texture, first.texture);
    EXPECT_EQ(cache().getTextureCount(), 2u);
}

TEST_F(TextureCacheAsyncTest, ACachedPictureAnswersAtTheNextFrameStep) {
    Texture2D* loaded = cache().addImage("small.png");
    ASSERT_NE(loaded, nullptr);
    Answer answer;
    const uint64_t askedAt = Director::getInstance()->getTotalFrames();
    cache().addImageAsync(dataPath("small.png"), recordInto(answer));
    EXPECT_FALSE(answer.called);
    EXPECT_EQ(cache().getAsyncLoadCount(), 0u);  // nothing to decode
    // With the cache emptied, the pending request must keep the texture alive itself, or the
    // callback would receive a dangling pointer.
    cache().removeAllTextures();                 // the answer holds its texture

    Director::getInstance()->step(1.0f / 60);
    ASSERT_TRUE(answer.called);
    EXPECT_EQ(answer.texture, loaded);
    // The width was copied inside the callback. Reading it through the pointer here could touch a
    // texture already released after the step.
    EXPECT_EQ(answer.width, 4);
    EXPECT_EQ(answer.frame, askedAt + 1);
}

TEST_F(TextureCacheAsyncTest, ACachedPictureAskedForFromACallbackAnswersAtTheStepAfter) {
    cache().addImage("small.png");
    Answer first, second;
    // The nested request is made while the cache is delivering answers. It must wait for the
    // following step; otherwise a callback that keeps asking for a cached picture could hold one
    // step forever.
    cache().addImageAsync("small.png", [&](Texture2D* texture) {
        recordInto(first)(texture);
        cache().addImageAsync("small.png", recordInto(second));
    });
    Director::getInstance()->step(1.0f / 60);
    ASSERT_TRUE(first.called);
    EXPECT_FALSE(second.called);
    Director::getInstance()->step(1.0f / 60);
    ASSERT_TRUE(second.called);
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(second.frame, first.frame + 1);
}

TEST_F(TextureCacheAsyncTest, DestroyingTheCacheWhileLoadingDropsTheCallbacksAndStopsItsThread) {
    cache().addImage("small.png");
    // The synchronous load just above must not start a worker, so the count can reach zero here.
    ASSERT_TRUE(decodeThreadsFallTo(0));  // started on first use (earlier cases joined theirs)
    std::thread::id destroyedOn;
    Probe* target = Probe::create(&destroyedOn);
    Answer decoding, sameDecoding, cached;
    cache().addImageAsync("atlas.png", target, recordInto(decoding));
    cache().addImageAsync("panel.png", target, recordInto(sameDecoding));
    // Already cached, so this request needs no decode, yet it holds the target like the other two
    // until it is answered.
    cache().addImageAsync("small.png", target, recordInto(cached));
    EXPECT_EQ(decodeThreads(), 1u);  // one worker for both decodes
    eng::AutoreleasePool::reset();   // now only the cache holds the target
    // One reference per pending request: two decodes and one cached answer.
    ASSERT_EQ(target->getReferenceCount(), 3u);

    // Drops the three requests and with them the last references to the target, so the target
    // pointer must not be used after this line.
    TextureCache::destroyInstance();
    EXPECT_EQ(destroyedOn, mainThread);  // released by the cache, on this thread
    EXPECT_TRUE(decodeThreadsFallTo(0));
    fishtest::stepFrames(3);  // whatever the worker had posted runs and finds no cache
    EXPECT_FALSE(decoding.called);
    EXPECT_FALSE(sameDecoding.called);
    EXPECT_FALSE(cached.called);

    // A new cache loads again, with a worker of its own.
    Answer again;
    // Asking for the instance after its destruction creates a fresh, empty cache, so the atlas has
    // to be decoded again.
    TextureCache::getInstance().addImageAsync("atlas.png", recordInto(again));
    ASSERT_TRUE(answered({&again}));
    EXPECT_NE(again.texture, nullptr);
}

TEST_F(TextureCacheAsyncTest, CancellingATargetDropsItsCallbacksButThePictureStillLoads) {
    std::thread::id destroyedOn;
    Probe* leaving = Probe::create(&destroyedOn);
    eng::RefPtr<eng::Node> staying = eng::Node::create();
    Answer cancelled, cancelledCached, kept, cancelledByASibling;
    cache().addImage("small.png");
    cache().addImageAsync("atlas.png", leaving, recordInto(cancelled));
    cache().addImageAsync("small.png", leaving, recordInto(cancelledCached));
    // The first of two callbacks on one picture cancels the second's target.
    eng::RefPtr<eng::Node> sibling = eng::Node::create();
    // Requests for one picture are answered in the order they were made, so this callback runs
    // before the sibling's. The sibling is cancelled in the middle of delivery, which means the
    // cache has to notice a cancellation between two callbacks of the same picture.
    cache().addImageAsync("panel.png", staying.get(), [&](Texture2D* texture) {
        recordInto(kept)(texture);
        cache().cancelImageAsync(sibling.get());
    });
    cache().addImageAsync("panel.png", sibling.get(), recordInto(cancelledByASibling));
    eng::AutoreleasePool::reset();

    // Removes both of this target's requests, the one still decoding and the one already cached.
    // That releases its last references, so the pointer is dangling afterwards.
    cache().cancelImageAsync(leaving);
    EXPECT_EQ(destroyedOn, mainThread);  // the cache held the last reference
    ASSERT_TRUE(answered({&kept}));
    // The panel's answer says nothing about the atlas, which may still be loading. Waiting for the
    // count to reach zero gives a wrongly kept callback its chance to run and lets the atlas reach
    // the cache before both are checked.
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return cache().getAsyncLoadCount() == 0; }));
    EXPECT_FALSE(cancelled.called);
    EXPECT_FALSE(cancelledCached.called);
    EXPECT_FALSE(cancelledByASibling.called);
    EXPECT_NE(cache().textureForKey("atlas.png"), nullptr);
    // Cancelling in mid-delivery must still give back the reference its request held.
    EXPECT_EQ(sibling->getReferenceCount(), 1u);
    EXPECT_EQ(staying->getReferenceCount(), 1u);
}

}  // namespace
