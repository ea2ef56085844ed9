#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace net {

// The bytes the main thread has sent and the socket has not yet taken, in order.
// The main thread appends whole packets and never waits; the connection's writer
// thread takes everything queued at once and writes it out in full. Bounded: a
// peer that stops reading must not grow it without end.
class SendQueue {
public:
    // The socket's own buffer (megabytes on any current system) sits in front of
    // this queue, so it fills only behind a peer that has stopped reading. Four
    // packets of the largest size, or hundreds of ordinary requests, is more than
    // any live peer falls behind; keeping more would only put off the lost-link
    // report while the player's requests pile up unanswered.
    static constexpr size_t kLimit = 64 * 1024;

    // Appends a whole packet. False, with nothing appended, once closed or when
    // the unwritten bytes would pass the limit.
    bool push(const uint8_t* bytes, size_t length);
    // Waits until bytes are queued or the queue is closed, then moves every queued
    // byte to the end of out. False when closed with nothing left to take.
    bool take(std::vector<uint8_t>& out);
    // The writer handed n of the taken bytes to the socket.
    void written(size_t n);
    // No more pushes; take() hands over what is left, then returns false.
    void close();
    bool isClosed() const;
    // Bytes pushed and not yet handed to the socket.
    size_t unwritten() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<uint8_t> queued_;
    size_t unwritten_ = 0;
    bool closed_ = false;
};

}  // namespace net
