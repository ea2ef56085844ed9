/*
 * Checks the order in which registered reset functions run. They append a letter to one shared
 * string, so after resetAll the string spells the order.
 */
#include "engine/base/ResetRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string& resetOrder() {
    static std::string order;
    return order;
}
void resetA() {
    resetOrder() += 'a';
}
void resetB() {
    resetOrder() += 'b';
}
void resetC() {
    resetOrder() += 'c';
}

TEST(ResetRegistryTest, ResetsNewestFirstAndAddNewestMovesAResetToTheFront) {
    struct Case {
        const char* name;
        void (*registerThem)();
        const char* order;
    };
    const Case cases[] = {
        {"added once each",
         [] {
             eng::ResetRegistry::add(resetA), eng::ResetRegistry::add(resetB),
                 eng::ResetRegistry::add(resetC);
         },
         "cba"},
        {"added again: no change",
         [] {
             // The second add of A keeps its old place, so B still counts as the newest and runs
             // first.
             eng::ResetRegistry::add(resetA), eng::ResetRegistry::add(resetB),
                 eng::ResetRegistry::add(resetA);
         },
         "ba"},
        {"moved to the newest place",
         [] {
             eng::ResetRegistry::add(resetA), eng::ResetRegistry::add(resetB),
                 eng::ResetRegistry::addNewest(resetA);
         },
         "ab"},
        {"newest when new", [] { eng::ResetRegistry::add(resetA), eng::ResetRegistry::addNewest(resetC); },
         "ca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the registry of earlier entries: the second case expects "ba" with no c from the
        // first, so resetAll must also forget what it ran. The string is cleared afterwards,
        // because these leftovers may write to it too.
        eng::ResetRegistry::resetAll();
        resetOrder().clear();
        c.registerThem();
        eng::ResetRegistry::resetAll();
        EXPECT_EQ(resetOrder(), c.order);
    }
}

}  // namespace
