#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/render/RecordingRenderer.h"

namespace fishtest {

// Destroys every process-wide object (engine and client) and restores the
// base services, so each test starts from a fresh process state.
void resetProcess();

// Fixture for tests that touch process-wide objects: a clean state before and
// after each case, a manual clock the case moves by hand, a fresh writable
// folder of its own so settings never leak between cases or into the home
// folder, and a recording renderer on the director, so every frame step draws.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The writable folder of this case (ends with '/').
    const std::string& scratchDir() const { return scratchDir_; }

    eng::ManualClock clock;
    // The director's renderer: the commands of the last frame stepped.
    eng::RecordingRenderer renderer;

private:
    std::string scratchDir_;
};

}  // namespace fishtest
