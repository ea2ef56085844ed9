#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "net/DataType.h"
#include "net/TCPSocketDelegate.h"

namespace eng {
class Scheduler;
class TaskQueue;
}  // namespace eng
namespace net {
class BackgroundSource;
}

// One TCP connection to one server, with its own connect, receive and writer threads.
// Received packets are cut, unscrambled and checked on the receive thread and
// queued; a per-frame drain on the main thread hands queued items to the delegate,
// one per frame while the queue is short, so a packet's handling fits in its frame.
// With more than kBacklogItems waiting (a second's worth) the frames catch up: each
// goes on in order for kCatchUpBudget, and at least one item more, until no more
// than kShortQueue are left. A handler that has the rest dropped, clears or changes
// the target, or whose owner lets go of the connection or the delegate, ends the
// frame's catch-up; the next frame goes on by the usual rules.
//
// Packets written before the connection is up wait in the same queue. Packets sent
// while connected go to a bounded send queue that the writer thread writes out in
// order and in full, so the main thread never waits on the socket. The threads never
// touch engine objects: they share only the connection's inner state, and the
// connect report and the start of the drain reach the main thread through the
// scheduler's main-thread tasks. Releasing the last reference ends the connection:
// its threads finish on their own and nothing more is reported. A connection object
// is used for one connect only.
class CTCPSocket : public eng::Ref {
public:
    static constexpr float kDrainInterval = 1.0f / 60;
    static constexpr int kIdleSeconds = 59;  // more than this without received bytes ends the connection
    // More items than this waiting (a second of one-per-frame drains) and the frames catch up,
    static constexpr size_t kBacklogItems = 60;
    // down to this many (a tenth of a second's worth), so no lag is left standing.
    static constexpr size_t kShortQueue = 6;
    // How long a catching-up frame goes on handing out items after its first.
    static constexpr std::chrono::microseconds kCatchUpBudget{2000};
    using BudgetClock = std::function<std::chrono::steady_clock::time_point()>;

    static CTCPSocket* create();
    ~CTCPSocket() override;

    // With a delegate: empties the receive buffer and reports to it from now on.
    // Borrowed, not retained: the delegate is the connection's owner (retaining
    // it back would keep both alive for ever), so it clears the target before it
    // lets the connection go or is destroyed. Each call retains it for its length.
    void setSocketTarget(TCPSocketDelegate* delegate);
    TCPSocketDelegate* getSocketTarget() const { return delegate_; }
    // Who tells the receive thread about the background state; none means
    // foreground. Shared, so the source outlives the threads that still read it.
    void setBackgroundSource(std::shared_ptr<const net::BackgroundSource> source);

    // Starts the connect thread and returns true at once; the result is reported
    // through SocketDelegateWithConnectNotfiy. An empty or unresolvable host fails
    // like a refused connect.
    bool socketConnect(const std::string& host, uint16_t port);
    // bytes hold a whole packet with its header (8 to 16384 bytes). Scrambles it in
    // place unless already scrambled; hands it to the writer when connected, else
    // queues a copy that goes out from the drain once connected. A send queue filled
    // by a peer that stopped reading ends the connection as lost. False (and a log
    // line) only for a length outside that range.
    bool socketSend(uint8_t* bytes, size_t length, bool scrambled = false);
    // Shuts the socket down and empties the receive buffer; the descriptor is
    // closed here, or by the receive thread when it is still running.
    void socketClose();
    // The owner's close: clears the connected flag, the receive thread stops at its
    // next turn. Received packets already queued are delivered before the close is
    // reported unless setRecvEnded(true) asked to drop them.
    void socketCloseThread();
    bool getConnect() const;

    // Set: queued received packets are dropped instead of delivered when the
    // connection is closing. The idle and background rules set it; a peer's close
    // does not, so a last reply sent just before it still arrives ahead of the close.
    void setRecvEnded(bool ended);
    bool getRecvEnded() const;
    // The type given to every received packet (kDataTypeLogon after creation).
    void setRecvDataType(_DataType type);
    _DataType getRecvDataType() const;
    const std::string& getHost() const { return host_; }
    uint16_t getPort() const { return port_; }
    // Items waiting in the queue (received and outbound).
    size_t queuedCount() const;
    // What a catching-up frame measures its budget by; empty (the default) is
    // steady_clock. The engine's clock is wall time that a test holds still.
    void setBudgetClock(BudgetClock clock) { budgetClock_ = std::move(clock); }
    // Bytes handed to the writer and not yet taken by the socket.
    size_t unsentBytes() const;

    static void mappedBuffer(uint8_t* bytes, size_t size);
    static bool unMappedBuffer(uint8_t* bytes, size_t size);

    // Main-thread callbacks.
    void socketUpdate(float dt);
    void socketNotify(float dt);
    void socketFrameOver(float dt);

    struct Shared;  // the state the threads share; defined in the .cpp

private:
    CTCPSocket();
    static void connectThread(std::shared_ptr<Shared> shared, std::shared_ptr<eng::TaskQueue> mainTasks,
                              std::string host, uint16_t port);
    void initValue();
    void onConnectFinished(bool connected);
    bool deliverOne(bool dropOutbound);
    void catchUp(const TCPSocketDelegate* target);
    void sendNow(const uint8_t* bytes, size_t length);
    bool hasWaitingOutbound() const;

    std::shared_ptr<Shared> shared_;
    TCPSocketDelegate* delegate_ = nullptr;  // borrowed: see setSocketTarget
    eng::Scheduler* scheduler_ = nullptr;
    std::string host_;
    uint16_t port_ = 0;
    bool closeReported_ = false;
    bool catchingUp_ = false;
    BudgetClock budgetClock_;
};
