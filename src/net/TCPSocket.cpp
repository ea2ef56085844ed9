#include "net/TCPSocket.h"

#include <algorithm>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>

#include "app/LogTag.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "net/BackgroundSource.h"
#include "net/ODSocket.h"
#include "net/PacketCutter.h"
#include "net/PacketScrambler.h"
#include "net/SendQueue.h"
#include "net/XData.h"

namespace {

constexpr const char* kDrainKey = "socketUpdate";

}  // namespace

// Everything the connect and receive threads touch. The threads keep it alive
// through a shared_ptr; the connection object itself is only used on the main thread.
struct CTCPSocket::Shared {
    std::atomic<bool> connected{false};
    // Queued packets are dropped rather than delivered. Set by the owner, and by the
    // idle and background rules; a peer's close or an owner's close leaves what was
    // received and checked deliverable, however fast the receive thread finishes.
    std::atomic<bool> recvEnded{false};
    std::atomic<int64_t> lastActivity{0};  // seconds since the epoch
    std::atomic<int32_t> recvType{kDataTypeLogon};
    std::atomic<bool> clearBuffer{false};  // asks the receive thread to empty its buffer

    // The descriptor. While the receive thread runs, only it closes the descriptor,
    // after its writer has finished, so the number both read from never changes
    // under them; the others only ask for the close through the send queue.
    std::mutex fdMutex;
    ODSocket socket;
    bool receiving = false;
    bool abandoned = false;  // the connection object is gone

    mutable std::mutex queueMutex;
    std::deque<std::unique_ptr<CXData>> queue;

    // Written by the main thread, written out by the receive thread's writer.
    net::SendQueue sendQueue;

    // Shared with its owner, so whoever goes first, the receive thread never reads a freed source.
    std::mutex backgroundMutex;
    std::shared_ptr<const net::BackgroundSource> background;

    net::PacketCutter cutter;     // receive thread only
    CTCPSocket* owner = nullptr;  // main thread only

    std::shared_ptr<const net::BackgroundSource> backgroundSource() {
        std::lock_guard lock(backgroundMutex);
        return background;
    }
    bool inBackground() {
        const auto source = backgroundSource();
        return source && source->getInBgFlg();
    }
    bool backgroundTooLong() {
        const auto source = backgroundSource();
        return source && source->ReachBgTimeMax();
    }
    // The same seconds as ZvSystemSecond: the engine's injectable clock.
    bool idleTooLong() const { return eng::Clock::nowSeconds() - lastActivity.load() > kIdleSeconds; }
    void touch() { lastActivity = eng::Clock::nowSeconds(); }

    bool hasDescriptor() {
        std::lock_guard lock(fdMutex);
        return socket != -1;
    }
    void clearQueue() {
        std::lock_guard lock(queueMutex);
        queue.clear();
    }

    bool recvStep();
    void queuePacket(const uint8_t* packet, size_t size);
    void receiveLoop();
    void closeFromReceiver();
    void writeLoop();
    bool writeOut(const std::vector<uint8_t>& bytes);
    // Ends the connection from the main thread: what is queued is still written
    // out (unless the peer stops taking it), then the writer shuts the socket down.
    void requestClose() {
        connected = false;
        sendQueue.close();
    }
};

void CTCPSocket::Shared::queuePacket(const uint8_t* packet, size_t size) {
    if (inBackground()) return;  // read, counted for activity, dropped
    auto item = std::make_unique<CXData>(packet, static_cast<uint16_t>(size),
                                         static_cast<_DataType>(recvType.load()));
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(item));
}

bool CTCPSocket::Shared::recvStep() {
    if (clearBuffer.exchange(false)) cutter.clear();
    // A full buffer means its front packet can never be cut: that ends the connection.
    const int received = cutter.freeSize() == 0 ? 0 : socket.Recv(cutter.freeSpace(), cutter.freeSize());
    if (received == 0 || !connected) {
        connected = false;
        return false;
    }
    if (idleTooLong() || backgroundTooLong()) {
        recvEnded = true;
        connected = false;
        return false;
    }
    if (received < 0) {
        const int error = ODSocket::GetError();
        if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK) return true;
        connected = false;
        return false;
    }
    cutter.commit(static_cast<size_t>(received));
    touch();
    cutter.cut([this](const uint8_t* packet, size_t size) { queuePacket(packet, size); });
    return true;
}

void CTCPSocket::Shared::closeFromReceiver() {
    std::lock_guard lock(fdMutex);
    socket.Close();
    receiving = false;
    cutter.clear();
}

// Owns the descriptor's life while it runs: it starts the writer, and closes the
// descriptor only once the writer has finished with it.
void CTCPSocket::Shared::receiveLoop() {
    eng::Log::write(eng::LogLevel::Error, kLogTag, "socket->retain()");
    cutter.clear();
    std::thread writer([this] { writeLoop(); });
    while (connected && recvStep()) std::this_thread::sleep_for(std::chrono::microseconds(16));
    sendQueue.close();
    writer.join();
    closeFromReceiver();
}

void CTCPSocket::Shared::writeLoop() {
    std::vector<uint8_t> bytes;
    while (sendQueue.take(bytes)) {
        const bool written = writeOut(bytes);
        bytes.clear();
        if (!written) break;
    }
    sendQueue.close();
    socket.Shutdown();  // wakes the receive thread, whose turn it is to close
}

// Writes every byte, in order, across partial writes and send time-outs. A time-out
// means the peer is not reading: while the queue is open its limit decides how long
// that may go on; a closing connection gives up. A write error loses the link.
bool CTCPSocket::Shared::writeOut(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const int n = socket.SendSome(bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            sendQueue.written(static_cast<size_t>(n));
            continue;
        }
        const int error = ODSocket::GetError();
        if (n < 0 && error == EINTR) continue;
        const bool timedOut = n < 0 && (error == EAGAIN || error == EWOULDBLOCK);
        if (sendQueue.isClosed()) return false;
        if (timedOut) continue;
        connected = false;
        return false;
    }
    return true;
}

// Never touches the engine except through the scheduler's thread-safe main-thread tasks.
void CTCPSocket::connectThread(std::shared_ptr<Shared> shared, std::shared_ptr<eng::TaskQueue> mainTasks,
                               std::string host, uint16_t port) {
    ODSocket socket;
    bool ok = socket.Create(AF_INET, SOCK_STREAM, 0) && socket.Connect(host, port);
    if (!ok) socket.Close();
    {
        std::lock_guard lock(shared->fdMutex);
        if (ok && shared->abandoned) {
            socket.Close();
            ok = false;
        }
        if (ok) {
            shared->socket = socket;
            shared->receiving = true;
            shared->touch();
            shared->connected = true;
        }
    }
    if (ok) std::thread([shared] { shared->receiveLoop(); }).detach();
    mainTasks->post([shared, ok] {
        if (shared->owner != nullptr) shared->owner->onConnectFinished(ok);
    });
}

CTCPSocket* CTCPSocket::create() {
    auto* socket = new CTCPSocket();
    socket->autorelease();
    return socket;
}

CTCPSocket::CTCPSocket() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    initValue();
}

void CTCPSocket::initValue() {
    delegate_ = nullptr;
    shared_->recvType = kDataTypeLogon;
    shared_->connected = false;
    shared_->recvEnded = false;
    shared_->clearBuffer = true;
    shared_->lastActivity = 0;
}

CTCPSocket::~CTCPSocket() {
    shared_->owner = nullptr;
    if (eng::Director::hasInstance())
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    {
        std::lock_guard lock(shared_->fdMutex);
        shared_->abandoned = true;
        if (shared_->receiving) {
            shared_->requestClose();
        } else {
            shared_->connected = false;
            shared_->socket.Close();
        }
    }
    shared_->clearQueue();
}

void CTCPSocket::setSocketTarget(TCPSocketDelegate* delegate) {
    if (delegate != nullptr) shared_->clearBuffer = true;
    delegate_ = delegate;
}

void CTCPSocket::setBackgroundSource(std::shared_ptr<const net::BackgroundSource> source) {
    std::lock_guard lock(shared_->backgroundMutex);
    shared_->background = std::move(source);
}

bool CTCPSocket::socketConnect(const std::string& host, uint16_t port) {
    host_ = host;
    port_ = port;
    shared_->touch();
    scheduler_ = eng::Director::getInstance()->getScheduler();
    std::thread(connectThread, shared_, scheduler_->getMainThreadQueue(), host, port).detach();
    return true;
}

void CTCPSocket::onConnectFinished(bool connected) {
    if (connected) {
        scheduler_->schedule(
            this, kDrainKey, [this](float dt) { socketUpdate(dt); }, kDrainInterval);
    }
    socketNotify(0);
}

void CTCPSocket::socketNotify(float) {
    if (!delegate_) return;
    eng::RefPtr<CTCPSocket> self(this);  // the delegate may drop the connection
    eng::RefPtr<TCPSocketDelegate> delegate(delegate_);
    delegate->SocketDelegateWithConnectNotfiy(getConnect());
}

bool CTCPSocket::socketSend(uint8_t* bytes, size_t length, bool scrambled) {
    if (bytes == nullptr || length < net::kPacketHeaderSize || length > net::kPacketBufferSize) {
        eng::Log::write(eng::LogLevel::Error, kLogTag,
                        "socketSend: packet of " + std::to_string(length) + " bytes refused");
        return false;
    }
    if (!scrambled) mappedBuffer(bytes, length);
    // Packets written before the connection was up go out first: while one of
    // them still waits for the drain, later packets queue behind it. Only the main
    // thread adds or takes waiting packets, so the check cannot go stale.
    if (getConnect() && !hasWaitingOutbound()) {
        sendNow(bytes, length);
        return true;
    }
    auto item = std::make_unique<CXData>(bytes, static_cast<uint16_t>(length), kDataTypeSendWait);
    std::lock_guard lock(shared_->queueMutex);
    shared_->queue.push_back(std::move(item));
    return true;
}

// Hands the packet to the writer; never waits for the socket. A peer that has let
// the send queue fill has stopped reading: the link is lost, and what it has not
// yet been told is dropped with what it sent.
void CTCPSocket::sendNow(const uint8_t* bytes, size_t length) {
    if (shared_->sendQueue.push(bytes, length)) return;
    eng::Log::write(eng::LogLevel::Error, kLogTag, "socketSend: the peer stopped reading; link lost");
    shared_->recvEnded = true;
    shared_->requestClose();
}

size_t CTCPSocket::unsentBytes() const {
    return shared_->sendQueue.unwritten();
}

bool CTCPSocket::hasWaitingOutbound() const {
    std::lock_guard lock(shared_->queueMutex);
    return std::any_of(shared_->queue.begin(), shared_->queue.end(),
                       [](const auto& item) { return item->getType() == kDataTypeSendWait; });
}

void CTCPSocket::socketClose() {
    std::lock_guard lock(shared_->fdMutex);
    if (shared_->socket == -1) return;
    shared_->connected = false;
    if (shared_->receiving) {
        shared_->requestClose();  // the writer finishes, then the receive thread closes it
    } else {
        shared_->socket.Close();
    }
    shared_->clearBuffer = true;
}

void CTCPSocket::socketCloseThread() {
    shared_->connected = false;
}

bool CTCPSocket::getConnect() const {
    return shared_->connected;
}

void CTCPSocket::setRecvEnded(bool ended) {
    shared_->recvEnded = ended;
}

bool CTCPSocket::getRecvEnded() const {
    return shared_->recvEnded;
}

void CTCPSocket::setRecvDataType(_DataType type) {
    shared_->recvType = type;
}

_DataType CTCPSocket::getRecvDataType() const {
    return static_cast<_DataType>(shared_->recvType.load());
}

size_t CTCPSocket::queuedCount() const {
    std::lock_guard lock(shared_->queueMutex);
    return shared_->queue.size();
}

void CTCPSocket::mappedBuffer(uint8_t* bytes, size_t size) {
    net::scramblePacket(bytes, size);
}

bool CTCPSocket::unMappedBuffer(uint8_t* bytes, size_t size) {
    return net::unscramblePacket(bytes, size);
}

void CTCPSocket::socketFrameOver(float) {
    if (scheduler_ != nullptr) scheduler_->unscheduleAllForTarget(this);
}

void CTCPSocket::socketUpdate(float) {
    eng::RefPtr<CTCPSocket> self(this);  // a delegate may release the connection during a call
    // Held for the frame, so a catch-up never mistakes a new target for this one.
    const eng::RefPtr<TCPSocketDelegate> target(delegate_);
    if (getConnect() && shared_->idleTooLong()) {
        shared_->recvEnded = true;
        shared_->connected = false;
    }
    if (!getConnect()) {
        if (!shared_->hasDescriptor()) {
            // Packets queued before the close are delivered first, unless they are to be dropped.
            if (!shared_->recvEnded && deliverOne(true)) {
                catchUp(target.get());
                return;
            }
            socketFrameOver(0);
            if (!closeReported_ && delegate_) {
                closeReported_ = true;
                eng::RefPtr<TCPSocketDelegate> delegate(delegate_);
                delegate->SocketDelegateWithCloseNotify();
            }
            return;
        }
        if (shared_->recvEnded || queuedCount() == 0) {
            socketClose();
            return;
        }
    }
    if (deliverOne(false)) catchUp(target.get());
}

// After the frame's first item, once more than kBacklogItems wait and until no more
// than kShortQueue do (over as many frames as that takes): more of them, in order,
// until the budget is spent (at least one, so a slow handler cannot stall the
// catch-up). Each item goes by the rules a later frame would apply to it. What a
// later frame would not deliver, or would deliver elsewhere, ends the frame's
// catch-up and is left to that frame: packets to be dropped, a cleared or changed
// target, and an owner that let go of the connection or of the target (only this
// frame's references are left).
void CTCPSocket::catchUp(const TCPSocketDelegate* target) {
    const size_t queued = queuedCount();
    if (queued > kBacklogItems) catchingUp_ = true;
    if (queued <= kShortQueue) catchingUp_ = false;
    if (!catchingUp_) return;
    const auto now = [this] { return budgetClock_ ? budgetClock_() : std::chrono::steady_clock::now(); };
    const auto deadline = now() + kCatchUpBudget;
    do {
        if (delegate_ != target || target->getReferenceCount() <= 1 || getReferenceCount() <= 1) return;
        if (shared_->recvEnded) return;
        const bool socketGone = !getConnect() && !shared_->hasDescriptor();
        if (!deliverOne(socketGone)) return;
    } while (queuedCount() > kShortQueue && now() < deadline);
}

// Takes the first queued item; it leaves the queue before the delegate sees it, so
// the delegate may send or close (and empty the queue) during the call. Waiting
// outbound packets stay while not connected, or are dropped once the socket is gone.
bool CTCPSocket::deliverOne(bool dropOutbound) {
    if (!delegate_) return false;
    std::unique_ptr<CXData> item;
    {
        std::lock_guard lock(shared_->queueMutex);
        while (dropOutbound && !shared_->queue.empty() &&
               shared_->queue.front()->getType() == kDataTypeSendWait) {
            shared_->queue.pop_front();
        }
        if (shared_->queue.empty()) return false;
        if (shared_->queue.front()->getType() == kDataTypeSendWait && !getConnect()) return false;
        item = std::move(shared_->queue.front());
        shared_->queue.pop_front();
    }
    if (item->getType() == kDataTypeSendWait) {
        sendNow(item->getData(), item->getLength());
    } else {
        eng::RefPtr<TCPSocketDelegate> delegate(delegate_);
        delegate->SocketDelegateWithRecvData(item.get());
    }
    return true;
}
