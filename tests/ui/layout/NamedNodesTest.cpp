#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/ext/LayerEx.h"

namespace {

class NamedNodesTest : public uitest::UiTest {};

TEST_F(NamedNodesTest, AtlasTextShowsOneCellPerByteFromTheFirstCharacter) {
    LabelAtlasEx* label = LabelAtlasEx::createEx();
    label->setMapFile("305", "digits.png", 10, 14, '0');  // ten cells of 10 x 14 in one row
    EXPECT_EQ(label->getContentSize(), eng::Size(30, 14));
    struct Case {
        const char* text;
        std::vector<float> cellX;  // column x of each byte's cell
        float cellY;
    };
    for (const Case& c : {Case{"305", {30, 0, 50}, 0}, Case{"9", {90}, 0}, Case{"/", {50}, 25 * 14}}) {
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        ASSERT_EQ(label->getQuads().size(), c.cellX.size()) << c.text;
        for (size_t i = 0; i < c.cellX.size(); ++i) {
            EXPECT_EQ(label->getQuads()[i].textureRect, eng::Rect(c.cellX[i], c.cellY, 10, 14)) << c.text;
            EXPECT_EQ(label->getQuads()[i].position, eng::Vec2(10.0f * static_cast<float>(i), 0));
        }
        EXPECT_EQ(label->getContentSize().width, 10.0f * static_cast<float>(c.cellX.size()));
    }
}

TEST_F(NamedNodesTest, LayerExShadeAndInvisibleLayersTakeNoTouch) {
    LayerEx* popup = LayerEx::layerEx(true, true);
    EXPECT_EQ(popup->getTouchPriority(), LayerEx::kTouchPriority);
    popup->setLayerColor(eng::Color3B{0, 0, 0}, 0.5f);
    auto* shade = dynamic_cast<eng::LayerColor*>(popup->getChildByTag(0));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 127);
    EXPECT_EQ(shade->getZOrder(), -1);
    EXPECT_EQ(shade->getContentSize(), eng::Size(1024, 640));

    int removed = 0;
    popup->setSelectRemove(this, [&removed](eng::Node*) { ++removed; });
    scene()->addChild(popup);
    popup->setVisible(false);
    touches().touchBegan(1, {5, 5});
    touches().touchEnded(1, {5, 5});
    EXPECT_EQ(removed, 0);
    popup->setVisible(true);
    touches().touchBegan(2, {5, 5});
    touches().touchEnded(2, {5, 5});
    touches().touchBegan(3, {5, 5});
    touches().touchEnded(3, {5, 5});
    EXPECT_EQ(removed, 1);  // closed once, then gone
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NamedNodesTest, APlainNamedLayerIsALayerThatKeepsItsName) {
    LayerNew* layer = LayerNew::layerNew();
    ASSERT_NE(layer, nullptr);
    layer->setJsonName("panel");
    EXPECT_EQ(layer->getJsonName(), "panel");
    EXPECT_EQ(layer->getContentSize(), eng::Size(1024, 640));
}

}  // namespace
