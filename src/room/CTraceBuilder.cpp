#include "room/CTraceBuilder.h"

#include <utility>

int32_t NextBatch(int32_t counter) {
    // Widened to 64 bits so the addition cannot overflow: 2147483646 + 1 is 2147483647, which the
    // modulus turns into 0.
    return static_cast<int32_t>((static_cast<int64_t>(counter) + 1) % CTraceBuilder::kBatchModulus);
}

CWaitingTrace BuildWaitingTrace(const FishTraceInfoEx& request, const CTraceLibrary& library) {
    CWaitingTrace entry;
    entry.built = library.BuildFishTrace(request, entry.trace);
    // A failed build leaves the trace untouched, so the request is copied here to tell the
    // receiver which fish is dropped.
    if (!entry.built) entry.trace.request = request;
    entry.delay = request.delay;
    return entry;
}

CTraceRequests::CTraceRequests(CTraceBuilder& builder) : builder_(builder), lock_(builder.requestMutex_) {
    // Set once the lock is held. Other main-thread calls test this flag instead of locking again,
    // as std::mutex is not recursive.
    builder_.requestsOpen_ = true;
}

CTraceRequests::~CTraceRequests() {
    builder_.requestsOpen_ = false;
    lock_.unlock();
    builder_.requestsAdded_.notify_all();
}

bool CTraceRequests::AddFishTrace(const FishTraceInfoEx& request) {
    if (builder_.requests_.size() >= CTraceBuilder::kMaxRequests) return false;
    builder_.requests_.push_back(request);
    return true;
}

int32_t CTraceRequests::GetBatchCounter() const {
    return builder_.GetBatchCounter();
}

CTraceBuilder::CTraceBuilder() : library_(std::make_shared<const CTraceLibrary>()) {}

CTraceBuilder::~CTraceBuilder() {
    ClearRunFlag();
    if (thread_.joinable()) thread_.join();
}

bool CTraceBuilder::Start() {
    // An ended thread may still wait for the lock this batch holds: no join here.
    if (requestsOpen_) return false;
    if (thread_.joinable()) {
        if (running_.load()) return true;
        // The old thread may still be finishing its batch. It must be gone before the flag rises
        // again, or it would carry on, and assigning over a joinable std::thread terminates the
        // program.
        thread_.join();
    }
    // Raised before the thread exists, or its first TakeBatch could read false and end at once.
    running_.store(true);
    thread_ = std::thread(&CTraceBuilder::Run, this);
    return true;
}

void CTraceBuilder::ClearRunFlag() {
    running_.store(false);
    WakeBuilder();
}

void CTraceBuilder::Stop() {
    ClearRunFlag();
    if (!requestsOpen_ && thread_.joinable()) thread_.join();
}

void CTraceBuilder::WakeBuilder() {
    // Passing through the lock means a builder about to wait has either seen the
    // cleared flag or is waiting and gets the notification. With a request batch
    // open, its unlock notifies instead.
    if (!requestsOpen_) {
        std::lock_guard<std::mutex> pass(requestMutex_);
    }
    requestsAdded_.notify_all();
}

void CTraceBuilder::SetLibrary(std::shared_ptr<const CTraceLibrary> library) {
    std::lock_guard<std::mutex> lock(requestMutex_);
    // A batch in hand holds its own shared pointer, so the old library lives until that batch is
    // done. Null becomes an empty library, which keeps GetLibrary's dereference valid.
    library_ = library ? std::move(library) : std::make_shared<const CTraceLibrary>();
}

CTraceRequests CTraceBuilder::LockRequests() {
    return CTraceRequests(*this);
}

size_t CTraceBuilder::PendingRequests() {
    std::lock_guard<std::mutex> lock(requestMutex_);
    return requests_.size();
}

size_t CTraceBuilder::WaitingCount() {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    return waiting_.size();
}

void CTraceBuilder::Clear() {
    if (requestsOpen_) return;  // this thread holds the request lock
    {
        std::unique_lock<std::mutex> lock(requestMutex_);
        batchDone_.wait(lock, [this] { return !building_; });
        requests_.clear();
        batchCounter_.store(0);
    }
    // No batch can start now: only the main thread queues requests.
    std::lock_guard<std::mutex> lock(waitingMutex_);
    waiting_.clear();
}

void CTraceBuilder::TakeDue(std::vector<CWaitingTrace>& due) {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    size_t kept = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        CWaitingTrace& entry = waiting_[i];
        // A delay of 0.04 s drops to about 0.023 and stays; the next call leaves about 0.007, less
        // than a frame, and releases it.
        entry.delay -= kFrameTime;
        // Written so that a NaN delay is due at once rather than never.
        if (!entry.built || !(entry.delay >= kFrameTime)) {
            due.push_back(std::move(entry));
        } else {
            if (kept != i) waiting_[kept] = std::move(entry);
            ++kept;
        }
    }
    waiting_.resize(kept);
}

bool CTraceBuilder::TakeBatch(std::vector<FishTraceInfoEx>& batch,
                              std::shared_ptr<const CTraceLibrary>& library) {
    std::unique_lock<std::mutex> lock(requestMutex_);
    requestsAdded_.wait(lock, [this] { return !requests_.empty() || !running_.load(); });
    if (!running_.load()) return false;
    batch.swap(requests_);
    library = library_;
    building_ = true;
    return true;
}

void CTraceBuilder::HandBack(std::vector<CWaitingTrace>& done) {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    for (CWaitingTrace& entry : done) waiting_.push_back(std::move(entry));
}

void CTraceBuilder::Run() {
    std::vector<FishTraceInfoEx> batch;
    std::vector<CWaitingTrace> done;
    std::shared_ptr<const CTraceLibrary> library;
    while (TakeBatch(batch, library)) {
        for (const FishTraceInfoEx& request : batch) done.push_back(BuildWaitingTrace(request, *library));
        batch.clear();
        // Raised before the hand-back: a fish released from this batch may walk at once.
        batchCounter_.store(NextBatch(batchCounter_.load()));
        HandBack(done);
        done.clear();
        {
            std::lock_guard<std::mutex> lock(requestMutex_);
            building_ = false;
        }
        batchDone_.notify_all();
    }
}
