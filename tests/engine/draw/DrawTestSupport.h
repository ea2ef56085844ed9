#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace drawtest {

// Engine fixture with the draw fixtures as the resource root and the log
// lines captured.
class DrawTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(std::string(FISH_TEST_DATA) + "/draw");
        eng::Log::setSink(
            [this](eng::LogLevel, const std::string&, const std::string& text) { logLines.push_back(text); });
    }
    static std::string dataPath(const std::string& name) {
        return std::string(FISH_TEST_DATA) + "/draw/" + name;
    }

    std::vector<std::string> logLines;
};

}  // namespace drawtest
