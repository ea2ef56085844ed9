#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/widgets/CSpriteButton.h"

namespace {

class ButtonTest : public uitest::UiTest {
protected:
    // A 100 x 50 button whose lower-left corner sits at (200, 100) in the scene.
    CSpriteButton* addButton(eng::Node* parent) {
        CSpriteButton* button = CSpriteButton::spriteButtonWithStatus1("btn_normal.png");
        button->setAnchorPoint(eng::Vec2(0, 0));
        button->setPosition(200, 100);
        button->setTouchBeganTarget(this, [this](eng::Node*) { ++began; });
        button->setTouchEndedTarget(this, [this](eng::Node*) { ++ended; });
        parent->addChild(button);
        return button;
    }
    // Local button coordinates to scene points.
    static eng::Vec2 at(float x, float y) { return eng::Vec2(200 + x, 100 + y); }

    int began = 0;
    int ended = 0;
};

TEST_F(ButtonTest, AcceptsReleasesInsideTheDriftRectangleOnly) {
    CSpriteButton* button = addButton(scene());
    ASSERT_EQ(button->getContentSize(), eng::Size(100, 50));

    touches().touchBegan(1, at(10, 10));
    touches().touchEnded(1, at(140, 70));
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);

    touches().touchBegan(2, at(10, 10));
    touches().touchMoved(2, at(160, 10));
    EXPECT_FALSE(button->getSelect());
    touches().touchEnded(2, at(160, 10));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(button->getSelect());
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);

    touches().touchBegan(3, at(-5, 10));
    touches().touchEnded(3, at(10, 10));
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 1);
}

TEST_F(ButtonTest, InsideAnInvisiblePanelClaimsNothing) {
    eng::Node* panel = eng::Node::create();
    scene()->addChild(panel);
    addButton(panel);
    panel->setVisible(false);
    touches().touchBegan(1, at(10, 10));
    touches().touchEnded(1, at(10, 10));
    EXPECT_EQ(began, 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(ButtonTest, KeepsTheFirstPressedPictureAndShowsItWhileHeld) {
    CSpriteButton* button = addButton(scene());
    button->setSpriteButtonWithFileStatus2("btn_pressed.png", CSpriteButton::Normal);
    button->setSpriteButtonWithFileStatus2("btn_other.png", CSpriteButton::Normal);
    ASSERT_NE(button->getPressedPicture(), nullptr);
    EXPECT_EQ(button->getPressedPicture()->getContentSize(), eng::Size(96, 48));

    touches().touchBegan(1, at(10, 10));
    EXPECT_EQ(button->getSpriteButtonStatus(), CSpriteButton::Pressed);
    EXPECT_EQ(button->getContentSize(), eng::Size(96, 48));
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);  // a pressed picture replaces the tint
    touches().touchEnded(1, at(10, 10));
    EXPECT_EQ(button->getSpriteButtonStatus(), CSpriteButton::Normal);
    EXPECT_EQ(button->getContentSize(), eng::Size(100, 50));
}

TEST_F(ButtonTest, ANewNormalPictureReplacesTheOldOneEvenWhenMissing) {
    CSpriteButton* button = addButton(scene());
    button->setSpriteButtonWithFileStatus1("btn_other.png");
    ASSERT_NE(button->getNormalPicture(), nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(90, 40));
    button->setSpriteButtonWithFileStatus1("no_such_picture.png");
    EXPECT_EQ(button->getNormalPicture(), nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(90, 40));  // nothing to copy: the shown picture stays
}

// Without a pressed picture, or with one that is the normal picture again (which would show no
// press), the button greys while held.
TEST_F(ButtonTest, TurnsGreyWhileHeldWithoutAPressedPictureOfItsOwn) {
    for (const char* pressed : {"", "btn_normal.png"}) {
        SCOPED_TRACE(pressed);
        CSpriteButton* button = addButton(scene());
        if (*pressed) button->setSpriteButtonWithFileStatus2(pressed, CSpriteButton::Normal);
        touches().touchBegan(1, at(10, 10));
        EXPECT_EQ(button->getColor(), (eng::Color3B{166, 166, 166}));
        touches().touchEnded(1, at(10, 10));
        EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, DisabledLooksGreyTranslucentAndClaimsNothing) {
    CSpriteButton* button = addButton(scene());
    button->setEnable(false);
    EXPECT_EQ(button->getColor(), (eng::Color3B{166, 166, 166}));
    EXPECT_EQ(button->getOpacity(), 166);
    button->setSelect(true);
    EXPECT_FALSE(button->getSelect());
    touches().touchBegan(1, at(10, 10));
    touches().touchEnded(1, at(10, 10));
    EXPECT_EQ(began + ended, 0);

    button->setEnable(true);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(ButtonTest, ToggleFlipsBeforeTheEndedHandlerOnEveryAcceptedRelease) {
    CSpriteButton* button = addButton(scene());
    button->setSpriteButtonWithToggleFile("toggle.png", 1);
    std::vector<bool> seen;
    button->setTouchEndedTarget(this, [&](eng::Node*) { seen.push_back(button->getToggleOn()); });
    for (int id = 1; id <= 2; ++id) {
        touches().touchBegan(id, at(10, 10));
        touches().touchEnded(id, at(10, 10));
        EXPECT_EQ(button->getContentSize(), id == 1 ? eng::Size(60, 30) : eng::Size(100, 50));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ButtonTest, RunsTheExtraCallbackAfterTheEndedHandler) {
    CSpriteButton* button = addButton(scene());
    std::vector<std::string> order;
    button->setTouchEndedTarget(this, [&](eng::Node*) { order.push_back("ended"); });
    button->setExtraCallback(eng::CallFunc::create([&] { order.push_back("extra"); }));
    touches().touchBegan(1, at(10, 10));
    touches().touchEnded(1, at(10, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"ended", "extra"}));
}

TEST_F(ButtonTest, ANewTargetDropsTheHandlersOfThePreviousOne) {
    CSpriteButton* button = addButton(scene());
    int other = 0;
    button->setTouchMovedTarget(&other, [&](eng::Node*) { ++other; });
    touches().touchBegan(1, at(10, 10));
    touches().touchEnded(1, at(10, 10));
    EXPECT_EQ(began + ended, 0);
}

}  // namespace
