#include "ui/widgets/CRollingSubtitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../UiTest.h"
#include "engine/director/Director.h"
#include "engine/draw/LabelTTF.h"
#include "engine/scene/ClippingNode.h"

namespace {

const eng::Color3B kAsked{10, 20, 30};

// A ticker over (100, 50)-(400, 90) moving 3 points a frame, in a parent at (10, 20).
class CRollingSubtitleTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::Node* parent = eng::Node::create();
        parent->setPosition(10, 20);
        scene()->addChild(parent);
        ticker = CRollingSubtitle::create({100, 50}, {300, 40}, {0, 0, 0, 0.1f}, 0, 20, 3, 1);
        ASSERT_NE(ticker, nullptr);
        parent->addChild(ticker);
        frame();
    }
    void frame() { eng::Director::getInstance()->step(1.0f / 60); }
    eng::LabelTTF* label(size_t i) const { return ticker->getLabel(i); }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const stRollingSubtitleContent& entry : ticker->getQueue()) out.push_back(entry.text);
        return out;
    }
    float rightEnd(size_t i) const { return label(i)->getPositionX() + label(i)->getContentSize().width; }

    CRollingSubtitle* ticker = nullptr;
};

TEST_F(CRollingSubtitleTest, AtMostTwoWaitThePushDecidingWhichOneGoes) {
    ticker->push_back(kAsked, "a");
    ticker->push_back(kAsked, "b");
    ticker->push_back(kAsked, "c");
    EXPECT_EQ(queued(), (std::vector<std::string>{"b", "c"}));  // the oldest went
    ticker->push_front(kAsked, "d");
    EXPECT_EQ(queued(), (std::vector<std::string>{"d", "b"}));  // the newest went
    ticker->push_front(kAsked, "e");
    EXPECT_EQ(queued(), (std::vector<std::string>{"e", "d"}));
}

TEST_F(CRollingSubtitleTest, ThreeMessagesIntoAnIdleTickerScrollOneAfterTheOtherWhiteThenYellow) {
    ticker->push_back(kAsked, "first");
    ticker->push_back(kAsked, "second");
    ticker->push_back(kAsked, "third");
    frame();
    EXPECT_TRUE(queued().empty());
    ASSERT_TRUE(ticker->isLabelRunning(0) && ticker->isLabelRunning(1));
    EXPECT_EQ(label(0)->getString(), "second");
    EXPECT_EQ(label(1)->getString(), "third");
    EXPECT_EQ(label(0)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(label(1)->getColor(), eng::Color3B::YELLOW);
    EXPECT_EQ(label(0)->getPosition(), eng::Vec2(400, 50));  // the right edge
    EXPECT_FLOAT_EQ(label(1)->getPositionX(), rightEnd(0));  // right behind the first
    EXPECT_EQ(label(1)->getAnchorPoint(), eng::Vec2(0, 0));

    frame();
    EXPECT_FLOAT_EQ(label(0)->getPositionX(), 397);
    EXPECT_FLOAT_EQ(label(1)->getPositionX(), rightEnd(0));

    // The first is done once it has left the rectangle on the left: empty, back at the edge.
    const float width = label(0)->getContentSize().width;
    int frames = 1;
    while (ticker->isLabelRunning(0) && frames < 1000) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil((300 + width) / 3)));
    EXPECT_EQ(label(0)->getString(), "");
    EXPECT_EQ(label(0)->getPosition(), eng::Vec2(400, 50));
    EXPECT_TRUE(ticker->isLabelRunning(1));
}

TEST_F(CRollingSubtitleTest, TextsAppendedWhileOthersScrollWaitTheirTurn) {
    ticker->push_back(kAsked, "one");
    frame();
    for (int i = 0; i < 10; ++i) frame();
    const float firstEnd = rightEnd(0);
    ASSERT_GT(firstEnd, 400);  // still partly outside on the right
    ticker->push_back(kAsked, "two");
    frame();
    EXPECT_EQ(label(1)->getString(), "two");
    EXPECT_FLOAT_EQ(label(1)->getPositionX(), rightEnd(0));
    ticker->push_back(kAsked, "three");
    frame();
    EXPECT_EQ(queued(), std::vector<std::string>{"three"});  // both labels are busy
    for (int i = 0; i < 1000 && label(0)->getString() == "one"; ++i) frame();
    // The frame the first text ended, its label took the waiting one.
    EXPECT_EQ(label(0)->getString(), "three");
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(label(0)->getColor(), eng::Color3B::WHITE);  // the third message
    EXPECT_GE(label(0)->getPositionX(), 400);
    EXPECT_FLOAT_EQ(label(0)->getPositionX(), std::max(400.0f, rightEnd(1)));
}

TEST_F(CRollingSubtitleTest, TextIsDrawnClippedToTheRectangleOverABackgroundShownWithTheFirstMessage) {
    EXPECT_FALSE(ticker->getBackground()->isVisible());
    for (const auto& command : renderer.commands())
        EXPECT_NE(command.texture, nullptr) << "nothing shown yet";
    EXPECT_EQ(ticker->getClipper()->getClipRect(), eng::Rect(100, 50, 300, 40));

    ticker->push_back(kAsked, "你好，欢迎");
    frame();
    frame();
    EXPECT_TRUE(ticker->getBackground()->isVisible());
    int glyphs = 0, plain = 0;
    for (const auto& command : renderer.commands()) {
        if (command.texture) {
            ++glyphs;
            ASSERT_TRUE(command.isClipped());
            EXPECT_EQ(command.clipArea(), eng::Rect(110, 70, 300, 40));
        } else {
            ++plain;
            EXPECT_FALSE(command.isClipped());
        }
    }
    EXPECT_GT(glyphs, 0);
    EXPECT_EQ(plain, 5);  // the fill and the four sides of its edge
}

}  // namespace
