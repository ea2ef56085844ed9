/*
 * Puts the waiting lock on the test scene and checks its parts, its changing text, its spinner and
 * its hold on touches. The text and the spinner change with time, so those cases step frames and
 * sample what is shown, while touches go through the dispatcher to a button beneath the lock.
 * Positions are measured on the 1024 x 640 canvas, whose centre is (512, 320).
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../UiTest.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "support/FrameLoop.h"
#include "ui/alerts/CSpriteLock.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

class LockTest : public uitest::UiTest {
protected:
    CSpriteLock* show(const char* text) {
        CSpriteLock* lock = CSpriteLock::spriteLock(text, 1024, 640);
        scene()->addChild(lock, 1000, 9998);
        return lock;
    }
};

TEST_F(LockTest, BuildsVeilBackgroundTextAndSpinner) {
    CSpriteLock* lock = show("请稍候");
    ASSERT_NE(lock->getVeil(), nullptr);
    EXPECT_EQ(lock->getVeil()->getOpacity(), 80);
    EXPECT_EQ(lock->getVeil()->getContentSize(), eng::Size(1024, 640));
    ASSERT_NE(lock->getBackground(), nullptr);
    EXPECT_EQ(lock->getBackground()->getPosition(), eng::Vec2(512, 320));
    CSpriteLabel* text = lock->getWaitLabel();
    EXPECT_EQ(lock->getChildByTag(CSpriteLock::kTextTag), text);
    // The x position is the left edge of the text: a text 100 wide starts at 462. The text lies 38
    // points above the centre and the spinner 30 below it.
    EXPECT_FLOAT_EQ(text->getPosition().x, (1024 - text->getContentSize().width) / 2);
    EXPECT_FLOAT_EQ(text->getPosition().y, 320 + 38);
    EXPECT_EQ(lock->getChildByTag(CSpriteLock::kSpinnerTag)->getPosition(), eng::Vec2(512, 290));
}

// The text with its most dots lies inside the box, whatever its length; a short
// text keeps the picture as it is.
TEST_F(LockTest, TheBoxHoldsItsTextWithEveryDot) {
    struct Case {
        const char* text;
        bool widened;
    } cases[] = {
        {"请稍候", false}, {"准备进入大厅,请稍后", true}, {"正在离开房间,请稍后,正在离开房间,请稍后", true}};
    for (const Case& c : cases) {
        // Starting with an empty text means that any widening must come from setLockString and not
        // from the creation of the lock.
        CSpriteLock* lock = show("");
        lock->setLockString(c.text);
        eng::Sprite* box = lock->getBackground();
        ASSERT_NE(box, nullptr);
        CSpriteLabel* label = lock->getWaitLabel();
        float right = 0;
        // Two seconds cover a full round of dots, so the largest right edge seen is that of the
        // text with its most dots.
        for (int frame = 0; frame < 120; ++frame) {
            fishtest::stepFrames(1);
            right = std::max(right, label->getPosition().x + label->getContentSize().width);
        }
        // Half of the width as drawn, with the scale counted; the box is centred at 512.
        const float half = box->getContentSize().width * box->getScaleX() / 2;
        EXPECT_LE(512 - half, label->getPosition().x) << c.text;
        EXPECT_LE(right, 512 + half) << c.text;
        EXPECT_EQ(box->getScaleX() > 1, c.widened) << c.text;
        lock->removeFromParent();
    }
}

TEST_F(LockTest, ANewTextKeepsItsDotsAndNeverShowsTheOldOne) {
    CSpriteLock* lock = show("正在登录");
    fishtest::stepFrames(30);  // some dots on the first text
    lock->setLockString("正在进入房间");
    int mostDots = 0;
    for (int frame = 0; frame < 120; ++frame) {
        fishtest::stepFrames(1);
        const std::string& shown = lock->getWaitLabel()->getShownText();
        ASSERT_EQ(shown.rfind("正在进入房间", 0), 0u) << shown;
        // Dots are counted only while the shown text is longer than the plain one, so a count
        // without visible dots does not pass.
        if (shown != "正在进入房间") mostDots = std::max(mostDots, lock->getWaitLabel()->getDotCount());
    }
    EXPECT_EQ(mostDots, 3);  // the dots went on
}

TEST_F(LockTest, TheSpinnerShowsTwelveFramesRowByRowInOnePointTwoSeconds) {
    eng::Sprite* spinner = show("x")->getSpinner();
    ASSERT_NE(spinner, nullptr);
    std::vector<eng::Rect> cells;
    // Moves the samples to the middle of each 0.1 second frame, at 0.05, 0.15 and so on, so that
    // rounding cannot tip one into its neighbour. The thirteenth comes at 1.25 seconds, 0.05 into
    // the second round. As an example, frame 6 is the cell at (20, 10).
    eng::Director::getInstance()->step(0.05f);
    for (int i = 0; i < 13; ++i) {
        cells.push_back(spinner->getTextureRect());
        eng::Director::getInstance()->step(0.1f);
    }
    // The sheet is 40 x 30: cells of 10 x 10, four to a row.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(cells[static_cast<size_t>(i)],
                  eng::Rect(10.0f * static_cast<float>(i % 4), 10.0f * static_cast<float>(i / 4), 10, 10))
            << i;
    EXPECT_EQ(cells[12], cells[0]);  // and round again
}

TEST_F(LockTest, ClaimsEveryTouchAndPostsItsRemoval) {
    int pressed = 0;
    int removals = 0;
    CSpriteButton* beneath = CSpriteButton::spriteButtonWithStatus1("btn_normal.png");
    beneath->setPosition(60, 40);
    beneath->setTouchEndedTarget(this, [&pressed](eng::Node*) { ++pressed; });
    scene()->addChild(beneath);
    eng::NotificationCenter::getInstance().addObserver(
        this, [&removals](eng::Ref*) { ++removals; }, "ccNd_CSpriteLockRemove");
    CSpriteLock* lock = show("x");
    touches().touchBegan(1, {60, 40});
    touches().touchEnded(1, {60, 40});
    EXPECT_EQ(pressed, 0);
    lock->removeFromParent();
    // The notice is counted after one more frame; the same touch point then reaches the button
    // again.
    fishtest::stepFrames(1);
    EXPECT_EQ(removals, 1);
    touches().touchBegan(2, {60, 40});
    touches().touchEnded(2, {60, 40});
    EXPECT_EQ(pressed, 1);

    // A lock given the priority 1000 takes no touches at all, not even those
    // that only a later delegate would get.
    int late = 0;
    CSpriteButton* after = CSpriteButton::spriteButtonWithStatus1("btn_normal.png", 1001);
    after->setPosition(200, 40);
    after->setTouchEndedTarget(this, [&late](eng::Node*) { ++late; });
    scene()->addChild(after);
    CSpriteLock* open = CSpriteLock::spriteLock("y", 1024, 640);
    open->setTouchPriority(1000);
    scene()->addChild(open, 1000);
    touches().touchBegan(3, {200, 40});
    touches().touchEnded(3, {200, 40});
    EXPECT_EQ(late, 1);
}

TEST_F(LockTest, AColouredLockHasNoBackgroundAndALogoIsAddedOnce) {
    CSpriteLock* lock = CSpriteLock::spriteLock("x", eng::Color3B{10, 20, 30}, 200, 100);
    EXPECT_EQ(lock->getBackground(), nullptr);
    EXPECT_EQ(lock->getVeil()->getColor(), (eng::Color3B{10, 20, 30}));
    // The position is the lower left corner: 512 - 200 / 2 = 412 and 320 - 100 / 2 = 270.
    EXPECT_EQ(lock->getVeil()->getPosition(), eng::Vec2(412, 270));  // centred
    lock->setLogoFontFile("image.png");
    // The two calls name different pictures, so the size checked below tells which one the logo
    // shows.
    lock->setLogoFontFile("panel.png");
    ASSERT_NE(lock->getLogo(), nullptr);
    EXPECT_EQ(lock->getLogo()->getContentSize(), eng::Size(20, 10));
    EXPECT_EQ(lock->getLogo()->getPosition(), eng::Vec2(512, 320 - 65));
}

}  // namespace
