#include "support/EngineTest.h"

#include "engine/base/ResetRegistry.h"

namespace fishtest {

void resetProcess() { eng::ResetRegistry::resetAll(); }

void EngineTest::SetUp() {
    resetProcess();
    clock.install();
}

void EngineTest::TearDown() { resetProcess(); }

}  // namespace fishtest
