#pragma once

#include <functional>
#include <memory>

#include "server/FishServer.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace e2etest {

// Runs the emulated servers in this process on ports the system picks and points
// the client's configuration at their login server. The listener slots a case
// filled are cleared before the servers stop.
class ServerTest : public fishtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the servers with `config` (the defaults when not given).
    void startServer(const fishserver::ServerConfig& config = fishserver::defaultConfig());
    // Steps frames, pausing for the sockets, until `cond` holds or 5 s have passed.
    static bool stepUntil(const std::function<bool()>& cond) { return fishtest::stepUntilWithin(cond); }

    std::unique_ptr<fishserver::FishServer> server;
};

}  // namespace e2etest
