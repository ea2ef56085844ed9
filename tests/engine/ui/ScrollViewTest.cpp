#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/Touch.h"

namespace {

using eng::ScrollView;
using eng::Size;
using eng::Vec2;

class ScrollViewTest : public uitest::UiTest {
protected:
    // A 300 x 400 view at (100, 100) over a 300 x 1000 container.
    ScrollView* list() {
        ScrollView* view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 100);
        view->setContentSize(Size(300, 1000));
        view->setDirection(eng::ScrollViewDirection::VERTICAL);
        scene->addChild(view);
        return view;
    }
};

struct CountingDelegate : eng::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

// A small node that claims touches on its rectangle, like a button in a list.
struct TestButton : eng::Node, eng::TouchDelegate {
    bool ccTouchBegan(eng::Touch* touch) override {
        return eng::Rect(Vec2(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
    }
    void ccTouchEnded(eng::Touch*) override { ++presses; }
    int presses = 0;
};

TEST_F(ScrollViewTest, OffsetsAndContainer) {
    ScrollView* view = list();
    EXPECT_EQ(view->getViewSize(), Size(300, 400));
    EXPECT_EQ(view->getContentSize(), Size(300, 1000));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    view->setContentOffset(Vec2(0, -600));  // the top of the content
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -600));
    EXPECT_EQ(delegate.scrolls, 1);

    view->setContentOffset(Vec2(0, -100), true);
    EXPECT_TRUE(view->isAnimating());
    frames(5);
    EXPECT_GT(view->getContentOffset().y, -600);
    EXPECT_LT(view->getContentOffset().y, -100);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    EXPECT_GE(delegate.scrolls, 10);

    eng::Node* row = eng::Node::create();
    view->addChild(row, 0, 7);
    EXPECT_EQ(view->getContainer()->getChildByTag(7), row);  // children go into the container
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DragDeceleratesAndBouncesBackToTheEdge) {
    ScrollView* view = list();
    view->setContentOffset(Vec2(0, -600));
    drag(Vec2(200, 200), Vec2(200, 300), 10);  // upwards by 100 in ten frames
    EXPECT_NEAR(view->getContentOffset().y, -500, 1e-3);
    frames(10);
    const float coasted = view->getContentOffset().y;
    EXPECT_GT(coasted, -500);  // keeps going after the release
    frames(200);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_GT(view->getContentOffset().y, coasted);

    // Pulled 150 past the top edge (offset 0): it comes back to the edge.
    view->setContentOffset(Vec2(0, -50));
    drag(Vec2(200, 200), Vec2(200, 350), 3);
    EXPECT_GT(view->getContentOffset().y, 0);
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // A touch outside the view is not claimed.
    touches()->touchBegan(2, Vec2(50, 50));
    EXPECT_FALSE(view->isDragging());
    touches()->touchEnded(2, Vec2(50, 50));
}

TEST_F(ScrollViewTest, AButtonInsideANonSwallowingViewStillGetsItsTouch) {
    ScrollView* view = list();
    view->setTouchPriority(-132);
    view->setSwallowsTouches(false);
    auto* button = new TestButton();
    button->autorelease();
    button->setContentSize(Size(100, 50));
    view->addChild(button);
    touches()->addTargetedDelegate(button, -128, true);
    touches()->touchBegan(1, Vec2(150, 120));
    EXPECT_TRUE(view->isDragging());  // the list saw it first
    touches()->touchEnded(1, Vec2(150, 120));
    EXPECT_EQ(button->presses, 1);

    view->setSwallowsTouches(true);  // a swallowing list hides the touch from the button
    touches()->touchBegan(1, Vec2(150, 120));
    touches()->touchEnded(1, Vec2(150, 120));
    EXPECT_EQ(button->presses, 1);
    touches()->removeDelegate(button);
}

TEST_F(ScrollViewTest, ViewRemovedDuringATouchScrollsAgainWhenShownAgain) {
    ScrollView* view = list();
    view->setContentOffset(Vec2(0, -600));
    eng::RefPtr<ScrollView> keep(view);
    touches()->touchBegan(1, Vec2(200, 200));
    view->removeFromParentAndCleanup(false);  // say, its page closed mid-touch
    touches()->touchEnded(1, Vec2(200, 200));
    EXPECT_FALSE(view->isDragging());
    scene->addChild(view);
    drag(Vec2(200, 200), Vec2(200, 300), 10);
    EXPECT_NEAR(view->getContentOffset().y, -500, 1e-3);
}

}  // namespace
