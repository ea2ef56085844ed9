/*
 * Drives the touch and keypad dispatchers with hand-made touches and keys, then checks who is
 * told, in what order, and what remains when delegates come and go in the middle of a dispatch.
 * Recording delegates append a short string for a callback to the fixture's log, and the tests
 * compare that log with the expected sequence. Delegates are registered with the dispatcher
 * directly, or by way of layers that register once they are added to a running scene. The log
 * grows until a test clears it or tap() takes it, so it has to be empty before the step being
 * compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using namespace eng;
using Log = std::vector<std::string>;

// A targeted delegate that writes "<name>.<phase>" and claims when told to.
class Recorder : public TargetedTouchDelegate {
public:
    Recorder(std::string name, Log& log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}
    // Unregisters on destruction, so that a recorder that leaves its scope, or dies inside its own
    // callback, isn't still known to the dispatcher. The check skips this when there is no
    // Director to ask.
    ~Recorder() override {
        if (Director::hasInstance()) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
    bool ccTouchBegan(Touch*) override {
        log_.push_back(name_ + ".began");
        // Read before the hook runs: the hook may delete this object, and the return below may
        // then use nothing but locals.
        const bool claims = claims_;
        // Calls a copy, because destroying the recorder also destroys onBegan, and a std::function
        // must not be destroyed while its own call is running.
        if (auto hook = onBegan) hook();  // may destroy this recorder
        return claims;
    }
    void ccTouchMoved(Touch*) override { log_.push_back(name_ + ".moved"); }
    void ccTouchEnded(Touch*) override { log_.push_back(name_ + ".ended"); }
    void ccTouchCancelled(Touch*) override { log_.push_back(name_ + ".cancelled"); }

    std::function<void()> onBegan;

private:
    std::string name_;
    // Borrowed, so the log has to outlive the recorder.
    Log& log_;
    bool claims_;
};

// A standard delegate is handed its touches as a list, so the entry is the phase followed by the
// list's size: one touch gives "S.began1". Unlike Recorder it declares no destructor that
// unregisters, so the test using it empties the dispatcher before it goes out of scope.
class ListRecorder : public StandardTouchDelegate {
public:
    explicit ListRecorder(Log& log) : log_(log) {}
    void ccTouchesBegan(const TouchList& t) override { log_.push_back("S.began" + std::to_string(t.size())); }
    void ccTouchesMoved(const TouchList& t) override { log_.push_back("S.moved" + std::to_string(t.size())); }
    void ccTouchesEnded(const TouchList& t) override { log_.push_back("S.ended" + std::to_string(t.size())); }

private:
    Log& log_;
};

class TouchTest : public fishtest::EngineTest {
protected:
    TouchDispatcher& dispatcher() { return *Director::getInstance()->getTouchDispatcher(); }
    // Runs one touch through began, moved and ended; returns the log of each phase.
    std::vector<Log> tap() {
        std::vector<Log> phases;
        dispatcher().touchBegan(1, {10, 10});
        // std::exchange moves the entries out and leaves an empty log, so phases 0, 1 and 2 hold
        // only what began, moved and ended wrote. Entries left over from before tap() would end up
        // in phase 0.
        phases.push_back(std::exchange(log, {}));
        dispatcher().touchMoved(1, {12, 10});
        phases.push_back(std::exchange(log, {}));
        dispatcher().touchEnded(1, {12, 10});
        phases.push_back(std::exchange(log, {}));
        return phases;
    }
    Log log;
};

// One row of the ladder. Index 0, 1 and 2 of both arrays stand for delegates A, B and C; the three
// logs are what tap() should return for each phase.
struct LadderCase {
    std::string name;
    bool claims[3];  // delegates at -228, -128, 0
    bool swallows[3];
    Log began, moved, ended;
};

TEST_F(TouchTest, PriorityAndSwallowingLadder) {
    // Swallowing takes effect only together with a claim. In the second row A is set to swallow
    // but refuses, so B is asked too; B claims and swallows, so neither C nor the standard
    // delegate S hears of the touch. In the fourth row B claims without swallowing, so C and S are
    // still asked, but afterwards only B and S follow the touch, as C refused it.
    const LadderCase cases[] = {
        {"the first swallows",
         {true, true, true},
         {true, true, false},
         {"A.began"},
         {"A.moved"},
         {"A.ended"}},
        {"a refusal passes the touch on",
         {false, true, true},
         {true, true, false},
         {"A.began", "B.began"},
         {"B.moved"},
         {"B.ended"}},
        {"nobody swallows",
         {true, true, true},
         {false, false, false},
         {"A.began", "B.began", "C.began", "S.began1"},
         {"A.moved", "B.moved", "C.moved", "S.moved1"},
         {"A.ended", "B.ended", "C.ended", "S.ended1"}},
        {"only claimers follow the touch",
         {false, true, false},
         {true, false, true},
         {"A.began", "B.began", "C.began", "S.began1"},
         {"B.moved", "S.moved1"},
         {"B.ended", "S.ended1"}},
        {"nobody claims",
         {false, false, false},
         {true, true, true},
         {"A.began", "B.began", "C.began", "S.began1"},
         {"S.moved1"},
         {"S.ended1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // dispatcher() asks the Director anew on each call, so no reference to a dispatcher is
        // carried across this reset.
        fishtest::resetProcess();
        Recorder a("A", log, c.claims[0]), b("B", log, c.claims[1]), cc("C", log, c.claims[2]);
        ListRecorder s(log);
        // Registered out of order: priority decides, standard delegates come last.
        dispatcher().addStandardDelegate(&s, -1000);
        dispatcher().addTargetedDelegate(&cc, 0, c.swallows[2]);
        dispatcher().addTargetedDelegate(&a, -228, c.swallows[0]);
        dispatcher().addTargetedDelegate(&b, -128, c.swallows[1]);
        auto phases = tap();
        EXPECT_EQ(phases[0], c.began);
        EXPECT_EQ(phases[1], c.moved);
        EXPECT_EQ(phases[2], c.ended);
        // The delegates live on the stack of this pass, so they are taken out while they still
        // exist.
        dispatcher().removeAllDelegates();
    }
}

TEST_F(TouchTest, AmongEqualPrioritiesTheLatestRegistrationIsServedFirst) {
    // Both refuse the touch. A claim by the first one served would swallow it, and the log would
    // no longer show who comes second.
    Recorder below("below", log, false), above("above", log, false);
    dispatcher().addTargetedDelegate(&below, -128, true);
    dispatcher().addTargetedDelegate(&above, -128, true);  // a screen opened on top
    dispatcher().touchBegan(1, {});
    EXPECT_EQ(log, (Log{"above.began", "below.began"}));
    // Lower numbers are served first, so going from -128 to -127 puts this one behind the other.
    dispatcher().setPriority(-127, &above);
    log.clear();
    // A new id for each round, since the earlier touches were begun and not ended.
    dispatcher().touchBegan(2, {});
    EXPECT_EQ(log, (Log{"below.began", "above.began"}));
    dispatcher().addTargetedDelegate(&above, -127, true);  // registering again counts as latest
    // Both are at -127 now. Changing a priority doesn't count as registering, so the delegate that
    // registered last stays in front, although this one arrived at -127 later.
    dispatcher().setPriority(-127, &below);
    log.clear();
    dispatcher().touchBegan(3, {});
    EXPECT_EQ(log, (Log{"above.began", "below.began"}));
}

// D claims the touch but is gone when its callback returns, so its claim must go with it: moved
// and ended reach N alone. D doesn't swallow, so the dispatch has to carry on to N after losing
// the entry it was working on.
TEST_F(TouchTest, DelegateRemovedOrDestroyedDuringItsOwnDispatch) {
    auto doomed = std::make_unique<Recorder>("D", log, true);
    Recorder next("N", log, true);
    doomed->onBegan = [&] { doomed.reset(); };  // its destructor removes it, mid-dispatch
    dispatcher().addTargetedDelegate(doomed.get(), -10, false);
    dispatcher().addTargetedDelegate(&next, 0, false);
    auto phases = tap();
    EXPECT_EQ(phases[0], (Log{"D.began", "N.began"}));
    EXPECT_EQ(phases[1], (Log{"N.moved"}));
    EXPECT_EQ(phases[2], (Log{"N.ended"}));
    // The removal took out D only; N's own registration is untouched.
    EXPECT_EQ(dispatcher().findHandler(&next)->getPriority(), 0);

    // Q stays alive here and merely unregisters. At -20 it is served before N at 0, and since it
    // claims and swallows, N isn't asked. Once Q has left, nobody follows the touch: N doesn't
    // inherit it, so moved logs nothing.
    Recorder quitter("Q", log, true);
    quitter.onBegan = [&] { dispatcher().removeDelegate(&quitter); };
    dispatcher().addTargetedDelegate(&quitter, -20, true);
    phases = tap();
    EXPECT_EQ(phases[0], (Log{"Q.began"}));  // it claimed and swallowed before leaving
    EXPECT_TRUE(phases[1].empty());
    EXPECT_EQ(dispatcher().findHandler(&quitter), nullptr);
}

// Claims when told to; says which touches it is handed.
struct Chooser : TargetedTouchDelegate {
    explicit Chooser(Log& l) : log(l) {}
    bool ccTouchBegan(Touch*) override {
        log.push_back("C.began");
        return claims;
    }
    void ccTouchMoved(Touch*) override { log.push_back("C.moved"); }
    void ccTouchEnded(Touch*) override { log.push_back("C.ended"); }
    Log& log;
    bool claims = true;
};

// The chooser claims touch 1, whose end then arrives while dispatch is off, so the chooser isn't
// told. If the claim outlived the touch, the next touch with id 1 would send moved and ended to a
// delegate that has just refused it.
TEST_F(TouchTest, ATouchThatEndedWhileDispatchWasOffLeavesNoClaimBehind) {
    Chooser chooser(log);
    dispatcher().addTargetedDelegate(&chooser, 0, true);
    dispatcher().touchBegan(1, {});
    dispatcher().setDispatchEvents(false);  // a scene change under way
    dispatcher().touchEnded(1, {});
    dispatcher().setDispatchEvents(true);
    chooser.claims = false;
    log.clear();
    auto phases = tap();  // the same touch id again, not claimed this time
    EXPECT_EQ(phases[0], (Log{"C.began"}));
    EXPECT_TRUE(phases[1].empty());
    EXPECT_TRUE(phases[2].empty());
    // Chooser is a plain stack object without an unregistering destructor of its own, so it is
    // taken out by hand.
    dispatcher().removeDelegate(&chooser);
}

TEST_F(TouchTest, DelegateAddedDuringADispatchJoinsAfterIt) {
    Recorder adder("A", log, false), late("L", log, true);
    adder.onBegan = [&] {
        // At -500 the new delegate ranks ahead of the adder at 0, yet touch 1 isn't offered to it:
        // the running dispatch keeps to the delegates it started with, while findHandler already
        // sees the newcomer.
        dispatcher().addTargetedDelegate(&late, -500, true);
        EXPECT_NE(dispatcher().findHandler(&late), nullptr);
    };
    dispatcher().addTargetedDelegate(&adder, 0, true);
    dispatcher().touchBegan(1, {});
    EXPECT_EQ(log, (Log{"A.began"}));
    log.clear();
    adder.onBegan = nullptr;
    // Touch 2 reaches the late delegate first, which claims and swallows it, so the adder isn't
    // asked.
    dispatcher().touchBegan(2, {});
    EXPECT_EQ(log, (Log{"L.began"}));
}

TEST_F(TouchTest, TouchCarriesItsLocations) {
    struct Tracker : TargetedTouchDelegate {
        // The claim doubles as the check of the start location: if it were wrong, the tracker
        // would refuse the touch and record no move.
        bool ccTouchBegan(Touch* t) override { return t->getStartLocation() == Vec2(1, 2); }
        void ccTouchMoved(Touch* t) override { delta = t->getDelta(), previous = t->getPreviousLocation(); }
        Vec2 delta, previous;
    } tracker;
    dispatcher().addTargetedDelegate(&tracker, 0, true);
    dispatcher().touchBegan(3, {1, 2});
    dispatcher().touchMoved(3, {4, 6});
    dispatcher().touchMoved(3, {5, 6});
    // The delta is measured from the last move, not from the start: (5, 6) - (4, 6) = (1, 0),
    // where the start at (1, 2) would give (4, 4).
    EXPECT_EQ(tracker.delta, Vec2(1, 0));
    EXPECT_EQ(tracker.previous, Vec2(4, 6));
    dispatcher().touchEnded(3, {5, 6});
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
    dispatcher().removeDelegate(&tracker);
}

// A layer that reports touches and keys.
class ProbeLayer : public Layer {
public:
    // Returns an autoreleased layer. Until a parent takes it, the pool holds its reference, so a
    // test has to add it to a scene before it steps a frame.
    static ProbeLayer* create(std::string name, Log& log) {
        auto* layer = new ProbeLayer(std::move(name), log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(Touch*) override {
        log_.push_back(name_ + ".began");
        return true;
    }
    void keyBackClicked() override {
        log_.push_back(name_ + ".back");
        // Called through a copy, as in Recorder, because removing the layer can free it together
        // with onBack. The log entry is written first, while name_ is sure to exist.
        if (auto hook = onBack) hook();  // may destroy this layer
    }
    void keyMenuClicked() override { log_.push_back(name_ + ".menu"); }
    std::function<void()> onBack;

private:
    ProbeLayer(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    Log& log_;
};

TEST_F(TouchTest, LayersRegisterWhileOnScreen) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    ProbeLayer* layer = ProbeLayer::create("L", log);
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchPriority(-5);
    layer->setSwallowsTouches(false);
    layer->setTouchEnabled(true);
    // Touch is enabled but the layer has no parent yet, so the settings are only stored.
    EXPECT_EQ(dispatcher().findHandler(layer), nullptr);

    // Joining the running scene is what registers the layer, with the mode, priority and
    // swallowing set beforehand.
    scene->addChild(layer);
    const TouchHandler* handler = dispatcher().findHandler(layer);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->isTargeted());
    EXPECT_EQ(handler->getPriority(), -5);
    EXPECT_FALSE(handler->isSwallowsTouches());
    dispatcher().touchBegan(1, {});
    EXPECT_EQ(log, (Log{"L.began"}));

    layer->setTouchPriority(-7);  // re-registers at once
    // Looked up again instead of going through handler, because registering anew may replace the
    // object it points to.
    EXPECT_EQ(dispatcher().findHandler(layer)->getPriority(), -7);
    layer->setTouchMode(TouchMode::AllAtOnce);
    EXPECT_FALSE(dispatcher().findHandler(layer)->isTargeted());

    layer->removeFromParent();
    EXPECT_EQ(dispatcher().findHandler(layer), nullptr);
}

TEST_F(TouchTest, BackKeyGoesToEnabledLayersOnScreen) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    ProbeLayer* first = ProbeLayer::create("1", log);
    ProbeLayer* quiet = ProbeLayer::create("q", log);
    ProbeLayer* second = ProbeLayer::create("2", log);
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    scene->addChild(first);
    scene->addChild(quiet);
    scene->addChild(second);
    // The first closes itself (and dies) on the back key; the second still gets it.
    first->onBack = [first] { first->removeFromParent(); };
    fishtest::stepFrames(1);  // the scene holds the only references now

    KeypadDispatcher& keypad = *Director::getInstance()->getKeypadDispatcher();
    // The first layer leaves in the middle of this dispatch and the second must not be skipped for
    // it. The quiet one is on screen too, but never enabled its keypad, so it logs nothing.
    EXPECT_TRUE(keypad.dispatchKeypad(KeyBack));
    EXPECT_EQ(log, (Log{"1.back", "2.back"}));
    log.clear();
    EXPECT_TRUE(keypad.dispatchKeypad(KeyMenu));
    EXPECT_EQ(log, (Log{"2.menu"}));
    EXPECT_EQ(keypad.getDelegateCount(), 1u);
    second->setKeypadEnabled(false);
    // With the last enabled layer switched off nobody takes the key, and the return value says so.
    EXPECT_FALSE(keypad.dispatchKeypad(KeyBack));
}

}  // namespace
