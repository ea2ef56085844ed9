/*
 * Checks the slider's link between touch position, value and pictures, and how its change events
 * reach their handlers. Touches are fed in through the test fixture, the slider turns their x into
 * a value, and handlers registered for the value-changed event record what they see. Two further
 * cases cover a slider that has no pictures and a handler list that changes while an event is
 * being sent.
 */
#include "engine/ui/ControlSlider.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using eng::ControlSlider;
using eng::Vec2;

class ControlSliderTest : public uitest::UiTest {};

TEST_F(ControlSliderTest, DragSetsTheValueAndReportsChanges) {
    // panel.png (30 x 20) as track and progress, small.png (4 x 2) as thumb.
    ControlSlider* slider = ControlSlider::create("panel.png", "panel.png", "small.png");
    ASSERT_NE(slider, nullptr);
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setValue(0.5f);
    slider->setPosition(215, 110);  // anchored in the middle: the track spans x 200..230
    slider->setTouchPriority(-136);
    scene->addChild(slider);
    // Measured inside the slider: half of the 30-wide track is 15, for both the thumb and the
    // visible part of the progress picture.
    EXPECT_EQ(slider->getThumbSprite()->getPositionX(), 15);
    EXPECT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 15);

    std::vector<float> values;
    slider->addTargetWithActionForControlEvents(
        this,
        [&](eng::Ref* sender, unsigned) {
            values.push_back(static_cast<ControlSlider*>(sender)->getValue());
        },
        eng::CONTROL_EVENT_VALUE_CHANGED);
    // The value is (x - 200) / 30. The press at 206 gives 0.2, the first step to 215 gives 0.5 and
    // the second to 224 gives 0.8.
    drag(Vec2(206, 110), Vec2(224, 110), 2);
    EXPECT_NEAR(slider->getValue(), 0.8f, 1e-5);
    ASSERT_EQ(values.size(), 3u);  // 0.2 on the press, 0.5 and 0.8 on the moves
    EXPECT_NEAR(values[0], 0.2f, 1e-5);
    // The press lands on the current value and reports nothing, so this drag adds one report, for
    // the clamped 1.
    drag(Vec2(224, 110), Vec2(400, 110), 1);  // past the end: clamped
    EXPECT_EQ(slider->getValue(), 1);
    touches()->touchBegan(1, Vec2(215, 300));  // away from the track: not claimed
    touches()->touchEnded(1, Vec2(215, 300));
    EXPECT_EQ(slider->getValue(), 1);

    slider->removeTargetWithActionForControlEvents(this, eng::CONTROL_EVENT_VALUE_CHANGED);
    // The value does change here, but the target is gone, so the total stays at 4.
    slider->setValue(0);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(ControlSlider::create("panel.png", "nothing.png", "small.png"), nullptr);
}

}  // namespace

namespace {

// A subclass may exist before (or without) its pictures: nothing it is asked may crash.
TEST_F(ControlSliderTest, ASliderWithoutPicturesKeepsItsNumbersAndClaimsNoTouch) {
    // Made with new and not through create, so no picture is ever handed over.
    struct Bare : ControlSlider {};
    eng::RefPtr<ControlSlider> slider;
    auto* bare = new Bare;
    slider = bare;
    // The RefPtr has to hold the slider before the reference from new is dropped; the other way
    // round would free it.
    bare->release();
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    slider->setValue(5);
    EXPECT_EQ(slider->getValue(), 5);
    slider->setEnabled(false);
    slider->setEnabled(true);
    slider->setContentSize(eng::Size(100, 20));
    scene->addChild(slider.get());
    // The touch is null, so the slider has to refuse before it looks at it.
    EXPECT_FALSE(slider->ccTouchBegan(nullptr));
}

TEST_F(ControlSliderTest, HandlerRemovedByAnEarlierHandlerIsNotCalled) {
    ControlSlider* slider = ControlSlider::create("panel.png", "panel.png", "small.png");
    ASSERT_NE(slider, nullptr);
    int first = 0, second = 0, third = 0;
    int closing = 0, closed = 0, other = 0;  // targets
    slider->addTargetWithActionForControlEvents(
        &closing,
        [&](eng::Ref*, unsigned) {
            ++first;
            // Removes the next handler while the event is being sent. That one must be skipped,
            // yet the third must still be reached although the list has changed.
            slider->removeTargetWithActionForControlEvents(&closed, eng::CONTROL_EVENT_VALUE_CHANGED);
        },
        eng::CONTROL_EVENT_VALUE_CHANGED);
    slider->addTargetWithActionForControlEvents(
        &closed, [&](eng::Ref*, unsigned) { ++second; }, eng::CONTROL_EVENT_VALUE_CHANGED);
    slider->addTargetWithActionForControlEvents(
        &other, [&](eng::Ref*, unsigned) { ++third; }, eng::CONTROL_EVENT_VALUE_CHANGED);
    // Sends the event directly, with no change of value needed.
    slider->sendActionsForControlEvents(eng::CONTROL_EVENT_VALUE_CHANGED);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
}

}  // namespace
