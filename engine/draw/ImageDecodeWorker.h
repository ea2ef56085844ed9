#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/draw/Image.h"

namespace eng {

// One thread that reads and decodes picture files, one request after another,
// in the order asked. It only turns bytes into pixels: it touches no engine
// object and no process-wide service except the log-free file read, so its
// results go back through whatever the request's `done` does (the texture cache
// posts them to the main thread).
class ImageDecodeWorker {
public:
    struct Result {
        std::string path;
        Image image;          // empty on failure
        std::string failure;  // why, when the image is empty
    };
    // The thread's name as the system lists it (at most 15 characters).
    static constexpr const char* kThreadName = "eng-decode";
    // Runs on the worker thread.
    using Done = std::function<void(Result)>;

    // Starts the thread.
    ImageDecodeWorker();
    // Drops the requests not yet started, lets the one in hand finish (its
    // `done` still runs) and joins the thread.
    ~ImageDecodeWorker();
    ImageDecodeWorker(const ImageDecodeWorker&) = delete;
    ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

    // Any thread. `fullPath` is read as it is (no search paths).
    void request(std::string fullPath, Done done);

    // The decoding itself, as the thread does it.
    static Result decode(const std::string& fullPath);

private:
    struct Job {
        std::string path;
        Done done;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace eng
