/*
 * Gives each case its own process state, clock, writable folder and renderer. SetUp resets before
 * it installs these, so the reset cannot undo them.
 */
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

namespace fishtest {

void resetProcess() {
    eng::ResetRegistry::resetAll();
}

void EngineTest::SetUp() {
    resetProcess();
    clock.install();
    std::string pattern = (std::filesystem::temp_directory_path() / "fishtest-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in the string itself.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratchDir_ = pattern + "/";
    eng::FileUtils::getInstance().setWritablePath(scratchDir_);
    eng::Director::getInstance()->setRenderer(&renderer);
}

void EngineTest::TearDown() {
    // A renderer must not be misused by any frame a case stepped.
    EXPECT_EQ(renderer.misuseCount(), 0);
    // Comes before the fixture's members are destroyed, as the director still points to the
    // renderer.
    resetProcess();
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
}

}  // namespace fishtest
