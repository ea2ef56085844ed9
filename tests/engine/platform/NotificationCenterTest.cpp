/*
 * Checks how posts reach observers, above all when the observer list changes while a post is
 * running, and what a post does to the reference count of the object it carries. Observers are
 * lambdas that append a label or the received pointer to a vector, so its content shows who was
 * called and in which order. A subscription is identified by its target pointer together with the
 * notification name.
 */
#include "engine/platform/NotificationCenter.h"

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "support/EngineTest.h"

namespace {

using eng::NotificationCenter;

struct Payload : eng::Ref {};

class NotificationCenterTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        center_ = &NotificationCenter::getInstance();
    }
    NotificationCenter* center_ = nullptr;
    std::vector<std::string> calls;
    // Their values are never read; they lend three distinct addresses.
    int a = 0, b = 0, c = 0;  // targets

    void observe(int* target, const std::string& label, const std::string& name = "n") {
        // The label is captured by value because the observer outlives the argument.
        center_->addObserver(
            target, [this, label](eng::Ref*) { calls.push_back(label); }, name);
    }
};

TEST_F(NotificationCenterTest, CallsObserversOfTheNameInOrderAdded) {
    observe(&b, "b");
    observe(&a, "a");
    observe(&c, "other", "m");
    center_->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    // The target and name pair exists already, so the call returns false and the count stays at 2;
    // the observer of "m" is not counted.
    EXPECT_FALSE(center_->addObserver(
        &a, [](eng::Ref*) {}, "n"));  // already subscribed
    EXPECT_EQ(center_->observerCount("n"), 2u);
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfDuringPost) {
    center_->addObserver(
        &a,
        [&](eng::Ref*) {
            calls.push_back("a");
            // The lambda removes itself while it runs, so the post must keep it alive and still
            // reach b. The second post then finds b alone.
            center_->removeObserver(&a, "n");
        },
        "n");
    observe(&b, "b");
    center_->postNotification("n");
    center_->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedByAnEarlierOneIsNotCalled) {
    center_->addObserver(
        &a,
        [&](eng::Ref*) {
            calls.push_back("a");
            // The result 2 counts b's subscriptions under both names, which is why the post of "m"
            // stays silent too.
            EXPECT_EQ(center_->removeAllObservers(&b), 2);
        },
        "n");
    observe(&b, "b");
    observe(&b, "b-elsewhere", "m");
    observe(&c, "c");
    center_->postNotification("n");
    center_->postNotification("m");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringPostWaitsForTheNextPost) {
    center_->addObserver(
        &a,
        [&](eng::Ref*) {
            calls.push_back("a");
            // On the second post this runs again, but b is already subscribed and is refused, so
            // "b" appears once.
            observe(&b, "b");
        },
        "n");
    center_->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    center_->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, SenderFilterAndObjectDelivery) {
    auto* mine = new Payload();
    auto* other = new Payload();
    std::vector<eng::Ref*> seenByAll, seenByFiltered;
    center_->addObserver(
        &a, [&](eng::Ref* o) { seenByAll.push_back(o); }, "n");
    center_->addObserver(
        &b, [&](eng::Ref* o) { seenByFiltered.push_back(o); }, "n", mine);
    center_->postNotification("n", other);
    center_->postNotification("n", mine);
    // A post without an object hands null to the unfiltered observer and does not match the
    // filter.
    center_->postNotification("n");
    EXPECT_EQ(seenByAll, (std::vector<eng::Ref*>{other, mine, nullptr}));
    EXPECT_EQ(seenByFiltered, (std::vector<eng::Ref*>{mine}));
    EXPECT_EQ(mine->getReferenceCount(), 1u);  // neither the filter nor the post keeps it
    mine->release();
    other->release();
}

TEST_F(NotificationCenterTest, ObjectSurvivesAnObserverThatDropsIt) {
    auto* payload = new Payload();
    eng::Ref* seenLater = nullptr;
    // This gives up the creator's reference. The post must hold its own: 1 from new, plus 1 for
    // the post, minus 1 here leaves the 1 seen by the next observer.
    center_->addObserver(
        &a, [](eng::Ref* o) { o->release(); }, "n");
    center_->addObserver(
        &b,
        [&](eng::Ref* o) {
            seenLater = o;
            EXPECT_EQ(o->getReferenceCount(), 1u);
        },
        "n");
    center_->postNotification("n", payload);  // freed after the post (ASan checks)
    EXPECT_EQ(seenLater, payload);
}

}  // namespace
