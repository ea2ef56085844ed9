/*
 * Checks what the UI widgets draw, by looking at recorded commands instead of pixels. A case
 * builds a small tree under the scene, runs one frame and then inspects the commands for clip,
 * bounds, texture and colour. Commands do not name the node they came from, so scroll and table
 * content is recognised by the red value of its colour. The edit box and slider cases rely on the
 * drawing order and the number of commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestSupport.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace {

using eng::Color4B;
using eng::Rect;
using eng::Size;
using eng::Vec2;

class DrawUiTest : public uitest::UiTest {
protected:
    // The red value is the square's identity and must be unique within a scene.
    static eng::LayerColor* square(uint8_t red, float x, float y) {
        eng::LayerColor* layer = eng::LayerColor::create(Color4B(red, 0, 0, 255), 10, 10);
        layer->setPosition(x, y);
        return layer;
    }
    // Gives the first command whose first vertex has this red, or null if there is none. The
    // pointer leads into the renderer's list, so it must not be kept past the next frame.
    const eng::RecordingRenderer::Command* drawnWithRed(uint8_t red) const {
        for (const auto& command : renderer.commands()) {
            if (command.vertices.at(0).color.r == red) return &command;
        }
        return nullptr;
    }
};

struct ClipCase {
    const char* name;
    bool clipping;
    Vec2 offset;
    bool farChildInside;  // the child at the container's top shows through the view
};

TEST_F(DrawUiTest, ScrollViewDrawsItsContentInsideAClipOfItsRectangle) {
    // The container is 600 higher than the view, so an offset of -600 brings its top into view:
    // the child at 900 then sits 300 above the view's bottom edge, and the child at 10 falls to
    // -590, below it.
    const ClipCase cases[] = {
        {"at the bottom", true, {0, 0}, false},
        {"scrolled to the top", true, {0, -600}, true},
        {"not clipping", false, {0, 0}, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the view and squares of the previous round, whose reds would otherwise be found
        // again.
        scene->removeAllChildren();
        // A 300 x 400 view at (100, 100) over a 300 x 1000 container.
        eng::ScrollView* view = eng::ScrollView::create(Size(300, 400));
        view->setPosition(100, 100);
        view->setContentSize(Size(300, 1000));
        view->setClippingToBounds(c.clipping);
        view->addChild(square(1, 10, 10));
        view->addChild(square(2, 10, 900));
        view->setContentOffset(c.offset);
        scene->addChild(view);
        // Added after the view and so drawn after it, which would expose a clip that was never
        // popped.
        scene->addChild(square(3, 0, 0));
        frames(1);
        const auto* nearChild = drawnWithRed(1);
        const auto* farChild = drawnWithRed(2);
        const auto* sibling = drawnWithRed(3);
        // All three are drawn even when out of sight: a child outside the view is hidden by the
        // clip and not left out.
        ASSERT_TRUE(nearChild && farChild && sibling);
        EXPECT_FALSE(sibling->isClipped());  // the clip ends with the view
        if (!c.clipping) {
            EXPECT_FALSE(nearChild->isClipped());
            EXPECT_FALSE(farChild->isClipped());
            continue;
        }
        EXPECT_EQ(nearChild->clipArea(), Rect(100, 100, 300, 400));
        EXPECT_EQ(farChild->clipArea(), Rect(100, 100, 300, 400));
        // Unscrolled, the far child spans y 1000..1010 and the clip 100..500, so they do not meet.
        // Scrolled by -600 it spans 400..410, inside the clip.
        EXPECT_EQ(farChild->clipArea().intersectsRect(farChild->bounds()), c.farChildInside);
        EXPECT_EQ(nearChild->clipArea().intersectsRect(nearChild->bounds()), !c.farChildInside);
    }
}

// Cells of 100 x 80, each filled with a colour whose red is its index plus one.
struct ColouredCells : eng::TableViewDataSource {
    Size cellSizeForTable(eng::TableView*) override { return Size(100, 80); }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override {
        eng::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = eng::TableViewCell::create();
            cell->addChild(eng::LayerColor::create(Color4B(0, 0, 0, 255), 100, 80));
        }
        // Set on reuse as well as on creation, because a dequeued cell still has the colour of its
        // former index.
        cell->getChildren()[0]->setColor({static_cast<uint8_t>(idx + 1), 0, 0});
        return cell;
    }
    unsigned numberOfCellsInTableView(eng::TableView*) override { return 10; }
};

TEST_F(DrawUiTest, TableViewDrawsTheCellsInViewInsideItsClip) {
    ColouredCells cells;
    eng::TableView* table = eng::TableView::create(&cells, Size(100, 200));
    table->setDirection(eng::ScrollViewDirection::VERTICAL);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(50, 60);
    // Comes after direction and fill order, which decide where the cells are placed.
    table->reloadData();
    scene->addChild(table);
    frames(1);
    std::vector<int> reds;
    for (const auto& command : renderer.commands()) {
        EXPECT_EQ(command.clipArea(), Rect(50, 60, 100, 200));
        reds.push_back(command.vertices[0].color.r);
    }
    // The order of drawing does not matter here, so the reds are sorted. A view 200 high over
    // cells of 80 holds two and a half of them, hence three.
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(reds, (std::vector<int>{1, 2, 3}));  // the first three cells reach into the view
}

TEST_F(DrawUiTest, EditBoxShowsItsTextAndACaretWhileEditing) {
    eng::EditBox* box = eng::EditBox::create(Size(200, 40), eng::Scale9Sprite::create("panel.png"));
    box->setPosition(100, 100);
    box->setAnchorPoint({0, 0});
    box->setFontColor({0, 0, 250});
    scene->addChild(box);
    // Editing starts here, and without it there would be no caret; the next call stands in for the
    // platform's keyboard delivering text.
    box->openKeyboard();
    box->hostTextChanged("abc");
    frames(1);
    // Background, caret, then the text on top.
    const auto& commands = renderer.commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].texture, box->getBackground()->getSpriteFrame()->getTexture());
    // The caret is a plain filled shape without a texture, in the font colour.
    EXPECT_EQ(commands[1].texture, nullptr);
    EXPECT_EQ(commands[1].vertices[0].color, Color4B(0, 0, 250, 255));
    const float textWidth = box->getLabel()->getContentSize().width;
    EXPECT_GT(textWidth, 0);
    // The caret starts where the text ends, counted from the box's left edge at 100. Vertically it
    // is centred: 100 + 40 / 2 = 120.
    EXPECT_NEAR(commands[1].bounds().getMinX(), 100 + textWidth, 1e-3);
    EXPECT_NEAR(commands[1].bounds().getMidY(), 120, 1e-3);
    EXPECT_EQ(commands[2].texture, box->getLabel()->getTexture());
    EXPECT_EQ(commands[2].vertices[0].color, Color4B(0, 0, 250, 255));

    box->closeKeyboard();
    frames(1);
    EXPECT_EQ(renderer.commands().size(), 2u);  // no caret
}

TEST_F(DrawUiTest, SliderDrawsItsThreePictures) {
    // Track and progress use the same picture, so their textures cannot tell them apart; the width
    // of the command does.
    eng::ControlSlider* slider = eng::ControlSlider::create(
        eng::Sprite::create("panel.png"), eng::Sprite::create("panel.png"), eng::Sprite::create("small.png"));
    ASSERT_NE(slider, nullptr);
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    scene->addChild(slider);
    frames(1);
    EXPECT_EQ(renderer.commands().size(), 2u);  // at the minimum the progress shows nothing
    // With a visible progress part the order is track, progress, thumb, which gives the indices 1
    // and 2 used below.
    slider->setValue(0.5f);
    frames(1);
    ASSERT_EQ(renderer.commands().size(), 3u);
    EXPECT_NEAR(renderer.commands()[1].bounds().size.width, 15, 1e-3);  // half of the 30-wide track
    EXPECT_EQ(renderer.commands()[2].texture, slider->getThumbSprite()->getTexture());
}

}  // namespace
