/*
 * Passes picture requests from other threads to a single worker through a queue guarded by one
 * mutex. request() appends a job and wakes run(), which takes the front job, decodes it and calls
 * its callback. The lock covers the queue and the stop flag but not the decoding, so a slow file
 * doesn't hold up callers.
 */
#include "engine/draw/ImageDecodeWorker.h"

#include <pthread.h>

#include <cstdint>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace eng {

ImageDecodeWorker::ImageDecodeWorker() : thread_([this] { run(); }) {
    // Named before the constructor returns, so it can be told apart in a thread list.
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        // The flag changes under the lock, or the worker could test it, find nothing and fall
        // asleep just after the notify.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void ImageDecodeWorker::request(std::string fullPath, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(fullPath), std::move(done)});
    }
    wake_.notify_one();
}

ImageDecodeWorker::Result ImageDecodeWorker::decode(const std::string& fullPath) {
    Result result;
    result.path = fullPath;
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(fullPath, bytes)) {
        result.failure = "cannot read the file";
    } else if (!result.image.initWithBytes(bytes)) {
        result.failure = result.image.getFailure();
    }
    return result;
}

void ImageDecodeWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a callback may call request() itself without deadlock.
        // A job without a callback is not decoded.
        if (job.done) job.done(decode(job.path));
    }
}

}  // namespace eng
