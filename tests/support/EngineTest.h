#pragma once

#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace fishtest {

// Destroys every process-wide object (engine and client) and restores the
// base services, so each test starts from a fresh process state.
void resetProcess();

// Fixture for tests that touch process-wide objects: a clean state before and
// after each case and a manual clock the case moves by hand.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::ManualClock clock;
};

}  // namespace fishtest
