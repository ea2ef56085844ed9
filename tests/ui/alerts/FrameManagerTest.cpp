/*
 * Runs the frame manager with the real presenter, so requests for alerts, locks and waiting texts
 * become nodes on a root layer, which the cases find by tag. An alert takes the place of a lock, a
 * lock gives way to a network alert after too long a wait, and the back key removes one overlay at
 * a time. The root cases follow what happens to the old layer when the manager gets a new layer or
 * scene. The last cases cover the user item, whose ring and taps work on the same root layer.
 */
#include <gtest/gtest.h>

#include "../UiTest.h"
#include "app/CNotify.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "protocol/CFrameManager.h"
#include "protocol/CSpriteUser.h"
#include "support/FrameLoop.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/alerts/CSpriteLock.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

class FrameManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The presenter is installed before the manager is asked to show anything. The root scene
        // is given before the root layer, because the manager puts the layer into its current root
        // scene.
        InstallFramePresenter();
        manager = GetFrameManager();
        manager->setRootScene(scene());
        root = eng::Layer::create();
        manager->setRootLayer(root);
    }
    CSpriteLock* lock() const {
        // Looks on the root layer only, so it is also null while a lock is shown on another layer.
        return dynamic_cast<CSpriteLock*>(root->getChildByTag(CFrameManager::kLockTag));
    }
    CSpriteAlert* alertTagged(int tag) const { return dynamic_cast<CSpriteAlert*>(root->getChildByTag(tag)); }

    CFrameManager* manager = nullptr;
    eng::Layer* root = nullptr;
};

TEST_F(FrameManagerTest, TheHubsAlertsAreRealAlertsOnTheRootLayer) {
    manager->setLockScreenString("请稍候", 1);
    ASSERT_NE(lock(), nullptr);
    // The last three numbers are the button type, the kind and the tag: 2 gives two buttons, 7 is
    // read back as the kind, and 1001 finds the alert.
    manager->setAlertSystem("房间已满", nullptr, nullptr, 2, 7, 1001);
    EXPECT_EQ(lock(), nullptr);  // an alert replaces the lock
    CSpriteAlert* alert = alertTagged(1001);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getZOrder(), CFrameManager::kAlertZOrder);
    EXPECT_EQ(alert->getKindValue(), 7);
    EXPECT_EQ(alert->getButtonCount(), 2u);
    EXPECT_EQ(alert->getTextLabel()->getString(), "房间已满");
    EXPECT_TRUE(manager->getAlertRequests().empty());  // nothing is only recorded any more

    manager->setAlertShow("image.png", "文字", nullptr, nullptr, 1, false, 5);
    ASSERT_NE(alertTagged(5), nullptr);
    EXPECT_EQ(alertTagged(5)->getButtonCount(), 1u);
}

TEST_F(FrameManagerTest, AnAlertThatShowsItselfIsPutOverTheScreenInPlaceOfTheLock) {
    manager->setLockScreenString("请稍候", 1);
    // The alert has no parent until it is shown, so the case holds its own reference. The tag is
    // set beforehand and must survive being put on the root layer.
    eng::RefPtr<CSpriteAlert> alert(CSpriteAlert::spriteAlert("image.png", "文字", nullptr, nullptr, 1));
    alert->setTag(42);
    alert->show(6, true);
    EXPECT_EQ(lock(), nullptr);
    ASSERT_EQ(alertTagged(42), alert.get());
    EXPECT_EQ(alert->getZOrder(), CFrameManager::kAlertZOrder);
    EXPECT_EQ(alert->getKindValue(), 6);
    alert->show(6, false);  // already on screen: stays as it is
    // The second call adds no second child, and the lock that the first call replaced is gone as
    // well.
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(FrameManagerTest, TheSeatWaitingTextIsAGreenDottedLabelCentredAQuarterUp) {
    manager->addRootWaitingLabel("等待系统分配位置", 40, 5);
    CSpriteLabel* label = nullptr;
    // The label is found by its type, as the call gives neither a pointer nor a tag to look for.
    for (eng::Node* child : root->getChildren())
        if (auto* found = dynamic_cast<CSpriteLabel*>(child)) label = found;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getZOrder(), 5);
    EXPECT_EQ(label->getFontSize(), 40);
    EXPECT_EQ(label->getColor(), (eng::Color3B{0, 255, 0}));
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0, 0.5f));
    const eng::Size scene = eng::Director::getInstance()->getWinSize();
    const float width = label->getContentSize().width;
    // The anchor is at the left edge, so the text is centred by its position: 320 points of text
    // in a window 1024 wide start at 512 - 160 = 352. The left edge then stays in place while the
    // dots make the text longer.
    EXPECT_FLOAT_EQ(label->getPositionX(), scene.width / 2 - width / 2);
    EXPECT_FLOAT_EQ(label->getPositionY(), scene.height / 4);
    fishtest::stepFrames(28);  // 0.45 s: the first dots follow the text
    EXPECT_EQ(label->getShownText(), "等待系统分配位置 .");
}

TEST_F(FrameManagerTest, BackKeyClosesTopmostOverlaysThenTheLockThenACancellableAlert) {
    // The overlays are plain nodes, which shows that the back key finds them by tag and not by
    // type.
    for (int tag : {999, 1000, 1001}) root->addChild(eng::Node::create(), 10, tag);
    manager->setAlertSystem("x", nullptr, nullptr, 1, 0, 3);
    // The lock must come after the alert: an alert put up later would remove the lock, and the
    // step that expects result 2 would fail.
    manager->setLockScreenString("请稍候", 1);
    CSpriteAlert::setAndroidCancel(true);
    struct Step {
        int result;
        int goneTag;
    };
    // One call removes one thing. Overlays give 1 in falling tag order, the lock gives 2, the
    // alert gives 3, and 0 means that nothing was left to close.
    for (const Step& s :
         {Step{1, 1001}, Step{1, 1000}, Step{1, 999}, Step{2, CFrameManager::kLockTag}, Step{3, 3}}) {
        ASSERT_NE(root->getChildByTag(s.goneTag), nullptr) << s.goneTag;
        EXPECT_EQ(manager->getAndroidCancelClick(), s.result);
        EXPECT_EQ(root->getChildByTag(s.goneTag), nullptr) << s.goneTag;
    }
    EXPECT_EQ(manager->getAndroidCancelClick(), 0);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(FrameManagerTest, ALockShownTwiceOnlyChangesItsText) {
    manager->setLockScreenString("正在登录", 1);
    CSpriteLock* first = lock();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), CFrameManager::kLockZOrder);
    manager->setLockScreenString("正在进入", 1);
    EXPECT_EQ(lock(), first);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    // Compares only the start of the shown text, since dots may follow it.
    EXPECT_EQ(first->getWaitLabel()->getShownText().rfind("正在进入", 0), 0u);
    // A null text takes the lock away.
    manager->setLockScreenString(nullptr, 1);
    EXPECT_EQ(lock(), nullptr);
    EXPECT_FALSE(manager->isLockShown());
}

TEST_F(FrameManagerTest, ALockOlderThanTwoHundredSecondsGivesWayToTheNetworkAlert) {
    manager->setLockScreenString("请稍候", 1);
    // Three frames of 60 seconds make 180, still under the limit of 200. The new text restarts the
    // count, so the next three frames reach 180 again and not 360. One more frame makes 240, and
    // the alert comes.
    fishtest::stepFrames(3, 60.0f);
    manager->setLockScreenString("仍在等待", 1);  // the timer starts again
    fishtest::stepFrames(3, 60.0f);
    ASSERT_NE(lock(), nullptr);
    EXPECT_EQ(alertTagged(1001), nullptr);
    fishtest::stepFrames(1, 60.0f);
    EXPECT_EQ(lock(), nullptr);
    CSpriteAlert* alert = alertTagged(1001);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextLabel()->getString(), "操作失败，可能因为网络不稳定，请重试...");
    EXPECT_EQ(alert->getKindValue(), 0);
    EXPECT_EQ(alert->getButtonCount(), 1u);
}

TEST_F(FrameManagerTest, ALockOnAnotherLayerAndAnEmptiedRootAreForgotten) {
    eng::Layer* panel = eng::Layer::create();
    scene()->addChild(panel);
    // This overload takes the layer that is to carry the lock, so the lock is asked from the
    // manager and not looked up on the root layer.
    manager->setLockScreenString("x", panel);
    ASSERT_TRUE(manager->isLockShown());
    EXPECT_EQ(manager->getLock()->getParent(), panel);
    // The lock is removed here without the manager being told; after one frame it must have
    // noticed.
    panel->removeAllChildren();
    fishtest::stepFrames(1);
    EXPECT_FALSE(manager->isLockShown());

    manager->setLockScreenString("y", 1);
    // Keeps the replaced layer alive, because the case still reads its children and its parent
    // after the manager has let it go.
    eng::RefPtr<eng::Layer> old(root);
    eng::Layer* next = eng::Layer::create();
    manager->setRootLayer(next);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(next->getParent(), scene());
    EXPECT_FALSE(manager->isLockShown());
}

TEST_F(FrameManagerTest, LaterRootScenesArriveThroughATwoSecondFade) {
    eng::Scene* next = eng::Scene::create();
    manager->setRootScene(next);
    fishtest::stepFrames(1);
    // During the fade the running scene is the transition itself; the new scene is reached through
    // it until the fade ends. The 130 frames are about 2.17 seconds, just over the duration.
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2);
    EXPECT_EQ(fade->getInScene(), next);
    fishtest::stepFrames(130);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(manager->getRootScene(), next);
}

// The fade from one root scene to the next shows the old screen going to black,
// not an emptied scene, but that screen no longer acts: it left the screen as a
// replaced root layer does, and goes with its scene when the fade ends.
TEST_F(FrameManagerTest, ANewRootSceneFadesTheOldScreenOutWholeButInertThenLetsItGo) {
    // The extra reference lets the case look at the layer after its scene is gone, and makes the
    // final count of 1 mean that nobody else holds it.
    eng::RefPtr<eng::Layer> old(root);
    // Key input, an observer on a child and a scheduled tick are set up so that each way of acting
    // can be seen to stop.
    old->setKeypadEnabled(true);
    eng::Node* picture = eng::Node::create();
    old->addChild(picture);
    int heard = 0, ticks = 0;
    eng::NotificationCenter::getInstance().addObserver(
        picture, [&heard](eng::Ref*) { ++heard; }, "test_notice");
    old->schedule([&ticks](float) { ++ticks; }, "tick");
    manager->setLockScreenString("请稍候", 1);
    eng::RefPtr<CSpriteLock> oldLock(lock());
    eng::Scene* previous = scene();
    eng::Scene* next = eng::Scene::create();
    eng::Layer* room = eng::Layer::create();

    // The scene is changed first, so the new layer goes into the new scene, while the old layer
    // stays with the scene that is fading out.
    manager->setRootScene(next);
    manager->setRootLayer(room);
    EXPECT_EQ(old->getParent(), previous);
    EXPECT_EQ(picture->getParent(), old.get());
    EXPECT_EQ(oldLock->getParent(), old.get());  // it fades out with its screen
    EXPECT_FALSE(manager->isLockShown());        // the new screen has none
    EXPECT_EQ(manager->getRootLayer(), room);
    EXPECT_EQ(room->getParent(), next);
    EXPECT_FALSE(old->isRunning());
    EXPECT_FALSE(eng::Director::getInstance()->getKeypadDispatcher()->hasDelegate(old.get()));
    // The picture is still a child of the old layer, so its observer must have been dropped even
    // though the node was kept.
    eng::NotificationCenter::getInstance().postNotification("test_notice", nullptr);
    EXPECT_EQ(heard, 0);

    fishtest::stepFrames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), previous);
    // With the frame before, this makes 59 frames or about 0.98 seconds of 2, just short of the
    // midpoint where the old scene gives way to the new one.
    fishtest::stepFrames(58);
    EXPECT_LT(fade->getProgress(), 0.5f);
    EXPECT_EQ(old->getParent(), previous);  // still drawn up to the black midpoint
    EXPECT_EQ(ticks, 0);
    fishtest::stepFrames(70);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(old->getParent(), nullptr);  // its scene went
    // Only the reference taken at the start of the case is left.
    EXPECT_EQ(old->getReferenceCount(), 1u);
    EXPECT_EQ(room->getParent(), next);
}

// ---- The user item's node side ------------------------------------------------

TEST_F(FrameManagerTest, UserItemRingCountsDownThenCallsTimeZeroAndGoes) {
    CSpriteUser* user = CSpriteUser::spriteUser();
    user->setContentSize(eng::Size(80, 80));
    int zero = 0;
    user->setTimeZeroSelector([&zero](CSpriteUser*) { ++zero; });
    root->addChild(user);
    user->setUserTime(1, true, (eng::Color3B{255, 0, 0}));
    auto* ring = dynamic_cast<eng::ProgressTimer*>(user->getChildByTag(CSpriteUser::kRingTag));
    ASSERT_NE(ring, nullptr);
    // The ring starts at 99 and runs down evenly over the given second, so half of it leaves about
    // 49.5. After 70 frames, about 1.17 seconds, the time is up, the callback has run once and the
    // ring is removed.
    EXPECT_FLOAT_EQ(ring->getPercentage(), 99);
    EXPECT_TRUE(ring->isReverseDirection());
    EXPECT_EQ(ring->getZOrder(), CSpriteUser::kRingZOrder);
    EXPECT_EQ(ring->getPosition(), eng::Vec2(40, 40));
    EXPECT_EQ(ring->getColor(), (eng::Color3B{255, 0, 0}));
    fishtest::stepFrames(30);
    EXPECT_NEAR(ring->getPercentage(), 49.5f, 2);
    fishtest::stepFrames(40);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(user->getChildByTag(CSpriteUser::kRingTag), nullptr);

    user->setUserTime(5, true);
    // A call with false takes away a ring that is still running.
    user->setUserTime(5, false);
    EXPECT_EQ(user->getChildByTag(CSpriteUser::kRingTag), nullptr);
}

TEST_F(FrameManagerTest, UserItemTapsCallTheTapCallbackOrAskForTheDetails) {
    CSpriteUser* user = CSpriteUser::spriteUser();
    user->setContentSize(eng::Size(80, 80));
    user->setPosition(200, 200);  // centred: covers (160, 160)-(240, 240)
    root->addChild(user);
    std::vector<std::string> targets;
    eng::NotificationCenter::getInstance().addObserver(
        this,
        [&targets, user](eng::Ref* object) {
            auto* notify = dynamic_cast<CNotify*>(object);
            // Keeps only notices about this user item and stores their first text, which names the
            // panel asked for.
            if (notify && notify->getTarget() == user) targets.push_back(notify->getText(0));
        },
        "ccNd_LayerNotify");
    auto tap = [this](int id, eng::Vec2 point) {
        touches().touchBegan(id, point);
        touches().touchEnded(id, point);
    };
    tap(1, {200, 200});
    tap(2, {300, 300});  // outside
    EXPECT_EQ(targets, (std::vector<std::string>{"CUserInfo"}));
    int taps = 0;
    user->setTapSelector([&taps](CSpriteUser*) { ++taps; });
    // Near a corner but inside the area. From here on the callback takes the place of the notice,
    // so the list of targets stays at one entry.
    tap(3, {170, 230});
    user->setTouchEnabled(false);
    tap(4, {200, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(targets.size(), 1u);
}

}  // namespace
