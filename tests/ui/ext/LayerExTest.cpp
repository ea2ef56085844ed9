/*
 * Checks which taps make a popup layer remove itself. The fixture builds a popup, with or without
 * a box, and counts its removal callbacks; the tests send whole touches through the dispatcher,
 * then read the outcome from the counter and the scene's children.
 */
#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/ext/LayerEx.h"

namespace {

class LayerExTest : public uitest::UiTest {
protected:
    // A popup whose box (tag 7) spans (100, 100)-(300, 200) in the scene.
    LayerEx* addPopup(bool withBox) {
        LayerEx* popup = LayerEx::layerEx(true, true);
        if (withBox) {
            eng::Node* box = eng::Node::create();
            // With a middle anchor, the centre (200, 150) less half of 200 x 100 puts the
            // lower-left corner at (100, 100).
            box->setContentSize(eng::Size(200, 100));
            box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            box->setPosition(200, 150);
            popup->addChild(box, 0, 7);
            popup->setRemoveTag(7);
        }
        popup->setSelectRemove(this, [this](eng::Node*) { ++removed; });
        scene()->addChild(popup);
        return popup;
    }
    void tap(int id, eng::Vec2 from, eng::Vec2 to) {
        touches().touchBegan(id, from);
        touches().touchMoved(id, to);
        touches().touchEnded(id, to);
    }
    int removed = 0;
};

TEST_F(LayerExTest, ClosesOnATapOutsideItsBoxOnly) {
    LayerEx* popup = addPopup(true);
    EXPECT_EQ(popup->getRemoveRect(), eng::Rect(100, 100, 200, 100));
    tap(1, {150, 150}, {150, 150});
    tap(2, {150, 150}, {500, 500});  // a drag that started inside
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(popup->getParent(), scene());
    // Touch 2 was released at this same point, so only the starting point separates staying open
    // from closing.
    tap(3, {500, 500}, {500, 500});
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(LayerExTest, WithoutABoxTheFirstTapAnywhereCloses) {
    addPopup(false);
    tap(1, {150, 150}, {150, 150});
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
