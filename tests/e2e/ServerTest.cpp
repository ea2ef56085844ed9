/*
 * Brings up the engine and in-process servers for a case and takes them down again; a case calls
 * startServer itself after SetUp, so it can change the configuration first.
 */
#include "ServerTest.h"

#include "app/ProjectDefine.h"
#include "engine/platform/FileUtils.h"
#include "protocol/CFrameData.h"

namespace e2etest {

void ServerTest::SetUp() {
    EngineTest::SetUp();
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/server/client/");
    fishserver::ServerLog::setLevel(fishserver::LogLevel::Warning);
}

void ServerTest::startServer(const fishserver::ServerConfig& config) {
    server = std::make_unique<fishserver::FishServer>(config);
    // A failed assertion leaves just this function. The port is read after the start, since the
    // system picks it.
    ASSERT_TRUE(server->start());
    GetProject()->logonAddress = "127.0.0.1";
    GetProject()->logonPort = server->loginPort();
}

void ServerTest::TearDown() {
    GetFrameData()->setRegistLogonInterface(nullptr);
    GetFrameData()->setGameDelegate(nullptr);
    server.reset();
    EngineTest::TearDown();
}

}  // namespace e2etest
