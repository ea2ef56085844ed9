/*
 * Implements the shared machinery of the protocol tests: it builds framed packets, passes them to
 * the hub and records what comes back out. A test calls watch() first, then dispatch(); the hub's
 * posts land in posted_, while the recording delegate and listeners store direct calls in their
 * own lists. connectTo() uses a real loopback connection instead, stepping frames until the hub
 * has reported it up.
 */
#include "ProtocolFixture.h"

#include <cstring>

#include "app/CNotify.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"
#include "protocol/CSpriteUser.h"
#include "support/FrameLoop.h"

namespace prototest {

void RecordingGameDelegate::OnGameMessageWithCmdID(const void* /*data*/, uint16_t size, uint16_t sub) {
    note("GameMessage", size, sub);
}

void RecordingGameDelegate::OnGameMessageWithScene(const void* /*data*/, uint16_t size, uint8_t status) {
    note("SceneWithStatus", size, status);
}

void RecordingGameDelegate::OnUserEnter(CSpriteUser* user) {
    note("UserEnter", 0, 0, user->getUserId());
}

void RecordingGameDelegate::OnUserStatus(const CMD_GR_UserStatus* status, CSpriteUser* /*user*/) {
    note("UserStatus", 0, status->cbUserStatus, status->dwUserID);
    // The call is already recorded when the hook runs, so the hook can look at the hub's state in
    // the middle of handling a status.
    if (onStatus) onStatus();
}

std::vector<std::string> RecordingGameDelegate::names() const {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.name);
    return out;
}

void RecordingListeners::install() {
    CFrameData* hub = GetFrameData();
    hub->setRegistLogonInterface(this);
    hub->setIndividualInterface(this);
    hub->setCheckDaySpecialOrderInterface(this);
    hub->setPropertyInterface(this);
    hub->setSystemMessageInterface(this);
    hub->setUserKickInterface(this);
    hub->setUserTaskInterface(this);
    hub->setCheckInInterface(this);
}

std::vector<std::string> RecordingListeners::names() const {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.first);
    return out;
}

void ProtocolTest::SetUp() {
    EngineTest::SetUp();
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/protocol/");
}

void ProtocolTest::resetCase() {
    fishtest::resetProcess();
    // The clock and the resource root are set after the reset, so that the reset cannot undo them.
    clock.install();
    posted_.clear();
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/protocol/");
}

void ProtocolTest::TearDown() {
    // The observers made by watch() capture this fixture, so they must be gone before it is
    // destroyed.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    EngineTest::TearDown();
}

void ProtocolTest::dispatch(_DataType type, uint16_t main, uint16_t sub,
                            const std::vector<uint8_t>& payload) {
    // The header takes 8 bytes: two left zero, then size, main and sub at offsets 2, 4 and 6. The
    // size counts the header too, so a 4-byte payload gives 12.
    std::vector<uint8_t> packet(8 + payload.size(), 0);
    const auto size = static_cast<uint16_t>(packet.size());
    std::memcpy(packet.data() + 2, &size, 2);
    std::memcpy(packet.data() + 4, &main, 2);
    std::memcpy(packet.data() + 6, &sub, 2);
    if (!payload.empty()) std::memcpy(packet.data() + 8, payload.data(), payload.size());
    GetFrameData()->dispatchPacket(type, packet.data(), packet.size());
}

void ProtocolTest::watch(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        eng::NotificationCenter::getInstance().addObserver(
            this,
            [this, name](eng::Ref* object) {
                Posted entry;
                entry.name = name;
                // A post without a CNotify, or with a null object, is still recorded, but just by
                // name; the other fields keep their defaults.
                if (auto* notify = dynamic_cast<CNotify*>(object)) {
                    entry.code = notify->getCode();
                    entry.word0 = notify->getParamWord(0);
                    entry.text0 = notify->getText(0);
                    const auto* bytes = static_cast<const uint8_t*>(notify->getData());
                    if (bytes) entry.data.assign(bytes, bytes + notify->getDataSize());
                }
                posted_.push_back(entry);
            },
            name);
    }
}

std::vector<std::string> ProtocolTest::postedNames() const {
    std::vector<std::string> out;
    for (const auto& entry : posted_) out.push_back(entry.name);
    return out;
}

bool ProtocolTest::waitFor(const std::function<bool()>& cond, int timeoutMs) {
    return fishtest::stepUntilWithin(cond, timeoutMs);
}

bool ProtocolTest::connectTo(LoopbackPeer& peer) {
    // Up once the hub has had the connect report, not merely once the thread connected.
    bool reported = false;
    auto& center = eng::NotificationCenter::getInstance();
    // The address of the local flag serves as the observer key, so removal leaves watch()'s
    // observers alone. It must be removed before returning, because the lambda refers to that
    // local.
    center.addObserver(
        &reported, [&reported](eng::Ref*) { reported = true; }, "ccNd_Socket_ConnectResult");
    GetFrameData()->doConnect("127.0.0.1", peer.port());
    const bool accepted = peer.accept(3000);
    // Without an accepted client the wait is skipped and the result is false.
    const bool up = accepted && waitFor([&] { return reported && GetFrameData()->getSocketConnect(); });
    center.removeAllObservers(&reported);
    return up;
}

}  // namespace prototest
