/*
 * Checks when reference-counted objects die, with and without the autorelease pool. Counted
 * objects add one to a counter of the test in their destructor, so a death is seen without
 * touching the dead object. Clearing the pool by hand sets the moment of each drain.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "support/EngineTest.h"

namespace {

// Holds the counter by reference, so the counter must outlive the object.
struct Counted : eng::Ref {
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() override { ++deaths_; }
    static Counted* create(int& deaths) {
        auto* c = new Counted(deaths);
        c->autorelease();
        return c;
    }
    int& deaths_;
};

using RefTest = fishtest::EngineTest;

TEST_F(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    Counted* loose = Counted::create(deaths);
    Counted* kept = Counted::create(deaths);
    // The count is now 2; the drain takes the pool's share and leaves 1.
    kept->retain();
    EXPECT_TRUE(eng::AutoreleasePool::getInstance().contains(loose));

    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, RefPtrHoldsAReferenceAcrossDrains) {
    int deaths = 0;
    // The pool and the pointer both hold the object here, so it survives the drain with a count of
    // 1.
    eng::RefPtr<Counted> held = Counted::create(deaths);
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(held->getReferenceCount(), 1u);

    eng::RefPtr<Counted> copy = held;
    EXPECT_EQ(held->getReferenceCount(), 2u);
    held.reset();
    EXPECT_EQ(deaths, 0);
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    int deaths = 0;
    struct Chain : eng::Ref {
        Chain(int& d, int& later) : d_(d), later_(later) {}
        ~Chain() override {
            ++d_;
            // Runs while the pool is draining: the new object must wait, so `later` stays 0 until
            // the second clear.
            Counted::create(later_);
        }
        int& d_;
        int& later_;
    };
    int later = 0;
    (new Chain(deaths, later))->autorelease();
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(later, 0);
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(later, 1);
}

}  // namespace
