/*
 * Checks the list view's starting scroll position, its touch handling and where its rows live. The
 * fixture's helper makes a 300-wide view with given outer and inner heights and puts it in the
 * scene, which touches need in order to reach it. Rows are added and removed through the view, but
 * the tests look for them in its container.
 */
#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/ext/ScrollViewEx.h"
#include "ui/widgets/CSpriteButton.h"

namespace {

class ScrollViewExTest : public uitest::UiTest {
protected:
    ScrollViewEx* list(float viewHeight, float innerHeight) {
        ScrollViewEx* view = ScrollViewEx::scrollViewEx();
        view->setViewSize(eng::Size(300, viewHeight));
        view->setInnerSize(eng::Size(300, innerHeight));
        scene()->addChild(view);
        return view;
    }
};

TEST_F(ScrollViewExTest, ScrollTopAlignsTheTopsOfContentAndView) {
    struct Case {
        float view, inner, offsetY;
    };
    // The expected offset is view height less inner height: 400 - 1000 = -600 brings the top of
    // tall content down to the view's top, while 400 - 300 = 100 lifts short content up to it.
    for (const Case& c : {Case{400, 1000, -600}, Case{400, 300, 100}, Case{400, 400, 0}}) {
        ScrollViewEx* view = list(c.view, c.inner);
        view->setScrollTop();
        EXPECT_EQ(view->getContentOffset(), eng::Vec2(0, c.offsetY)) << c.inner;
        EXPECT_FALSE(view->isAnimating());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewExTest, AButtonInTheListStillFiresBecauseTheListDoesNotSwallow) {
    ScrollViewEx* view = list(400, 400);
    EXPECT_EQ(view->getTouchPriority(), ScrollViewEx::kTouchPriority);
    int pressed = 0;
    CSpriteButton* row = CSpriteButton::spriteButtonWithStatus1("btn_normal.png");
    row->setPosition(150, 200);
    row->setTouchEndedTarget(this, [&pressed](eng::Node*) { ++pressed; });
    view->addChild(row, 0, 4);
    // The touch lands on the row's own position, inside the list's area, so both are candidates
    // for it.
    touches().touchBegan(1, {150, 200});
    touches().touchEnded(1, {150, 200});
    EXPECT_EQ(pressed, 1);
}

TEST_F(ScrollViewExTest, RowsAreFoundAndRemovedInTheContainer) {
    ScrollViewEx* view = list(400, 1000);
    for (int tag : {1, 2, 3}) view->addChild(eng::Node::create(), 0, tag);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 3u);
    ASSERT_NE(view->getChildCellByTag(2), nullptr);
    EXPECT_EQ(view->getChildCellByTag(2)->getParent(), view->getContainer());
    view->removeChildByTag(2);
    EXPECT_EQ(view->getChildCellByTag(2), nullptr);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 2u);
    view->removeAllCellChild();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getContainer()->getParent(), view);  // the container itself stays
}

}  // namespace
