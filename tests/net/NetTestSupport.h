#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "net/BackgroundSource.h"
#include "net/TCPSocket.h"
#include "net/TCPSocketDelegate.h"

namespace nettest {

// A plain packet (header and payload), scrambled as the servers send it.
std::vector<uint8_t> scrambledPacket(uint16_t mainCmd, uint16_t subCmd, const std::string& payload);
std::vector<uint8_t> plainPacket(uint16_t mainCmd, uint16_t subCmd, const std::string& payload);

// A raw TCP peer on 127.0.0.1 with a port the OS chooses. Every wait is bounded.
class RawPeer {
public:
    RawPeer();
    ~RawPeer();
    uint16_t port() const { return port_; }
    bool accept();  // waits up to 3 s
    void send(const std::vector<uint8_t>& bytes);
    // Reads exactly n bytes, waiting up to 3 s; fewer on close or time-out. The
    // first `byteByByte` of them are read one byte per read.
    std::vector<uint8_t> read(size_t n, size_t byteByByte = 0);
    // True when the client closed its side within 3 s.
    bool seesClose();
    void closeClient();

private:
    int listener_ = -1;
    int client_ = -1;
    uint16_t port_ = 0;
};

// A port nobody listens on.
uint16_t unusedPort();

// Steps the director frame by frame (1/60 s each, with a short real sleep) until
// cond holds or about 3 s of real time have passed.
bool stepUntil(const std::function<bool()>& cond, int frames = 1500);
void stepFrames(int n);

struct ReceivedPacket {
    int32_t type;
    std::vector<uint8_t> bytes;
};

class RecordingDelegate : public TCPSocketDelegate {
public:
    static RecordingDelegate* create();
    void SocketDelegateWithRecvData(CXData* packet) override;
    void SocketDelegateWithConnectNotfiy(bool connected) override { connectReports.push_back(connected); }
    void SocketDelegateWithCloseNotify() override { ++closeReports; }

    std::vector<ReceivedPacket> packets;
    std::vector<bool> connectReports;
    int closeReports = 0;
    std::function<void()> onPacket;
};

// A delegate that owns its connection, as the protocol hub does.
class OwningDelegate : public RecordingDelegate {
public:
    static OwningDelegate* create(bool& destroyed);
    ~OwningDelegate() override;
    eng::RefPtr<CTCPSocket> socket;

private:
    explicit OwningDelegate(bool& destroyed) : destroyed_(destroyed) {}
    bool& destroyed_;
};

class FakeBackground : public net::BackgroundSource {
public:
    bool getInBgFlg() const override {
        ++flagReads;
        return inBackground;
    }
    bool ReachBgTimeMax() const override { return tooLong; }

    std::atomic<bool> inBackground{false};
    std::atomic<bool> tooLong{false};
    mutable std::atomic<int> flagReads{0};
};

}  // namespace nettest
