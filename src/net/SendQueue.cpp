/*
 * Passes bytes between threads under one mutex. push raises both the queue and the unwritten
 * count; take empties only the queue, and written lowers the count later, so bytes being written
 * still use up the limit.
 */
#include "net/SendQueue.h"

#include <algorithm>

namespace net {

bool SendQueue::push(const uint8_t* bytes, size_t length) {
    {
        std::lock_guard lock(mutex_);
        if (closed_ || unwritten_ + length > kLimit) return false;
        queued_.insert(queued_.end(), bytes, bytes + length);
        unwritten_ += length;
    }
    ready_.notify_one();
    return true;
}

bool SendQueue::take(std::vector<uint8_t>& out) {
    std::unique_lock lock(mutex_);
    // The condition also covers spurious wake-ups and a close that came before the wait.
    ready_.wait(lock, [this] { return closed_ || !queued_.empty(); });
    if (queued_.empty()) return false;
    if (out.empty()) {
        // Swapping hands over the storage without copying.
        out.swap(queued_);
    } else {
        out.insert(out.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    return true;
}

void SendQueue::written(size_t n) {
    std::lock_guard lock(mutex_);
    // The clamp keeps the unsigned count from wrapping.
    unwritten_ -= std::min(n, unwritten_);
}

void SendQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

bool SendQueue::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t SendQueue::unwritten() const {
    std::lock_guard lock(mutex_);
    return unwritten_;
}

}  // namespace net
