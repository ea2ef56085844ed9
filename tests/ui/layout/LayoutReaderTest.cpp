/*
 * Checks both layout readers from JSON to a working node tree: which widget each entry becomes,
 * its properties, its placement on different screens, its touch relay, and what happens when a
 * file cannot be read. The fixture parses a file and hangs the resulting layer in the scene, where
 * tests find widgets by name. The readers share most steps, so several tests read the same file
 * with both and state where the results differ. Cloning a template and filling a layer that
 * already exists are covered too. The last test ties placement to the scene size set for the
 * screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../UiTest.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/LabelTTF.h"
#include "engine/input/TouchDispatcher.h"
#include "protocol/CFrameManager.h"
#include "ui/ext/ControlSliderEx.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/ext/LabelBMFontEx.h"
#include "ui/ext/LayerEx.h"
#include "ui/ext/LayerGradientEx.h"
#include "ui/ext/Scale9SpriteEx.h"
#include "ui/ext/ScrollViewEx.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/CParseJsonEx.h"
#include "ui/layout/CParseLayer.h"
#include "ui/layout/ScreenFitSource.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteEditBox.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

class ReaderTest : public uitest::UiTest {
protected:
    // Gives null both when parsing fails and when the root is not a ParseLayerBase, as
    // dynamic_cast passes null through. A good layer goes into the scene, which keeps it alive and
    // lets touches reach it.
    ParseLayerBase* read(LayoutReader& reader, const char* file) {
        auto* layer = dynamic_cast<ParseLayerBase*>(reader.parseLayerWithJsonFile(file));
        if (layer) scene()->addChild(layer);
        return layer;
    }
};

TEST_F(ReaderTest, ClassifiesWidgetsByNameAndClass) {
    ParseLayerBase* layer = read(*GetParseJson(), "Json/kinds.json");
    ASSERT_NE(dynamic_cast<CParseLayer*>(layer), nullptr);
    EXPECT_EQ(layer->designWidth, 1024);
    EXPECT_NE(dynamic_cast<Scale9SpriteEx*>(layer->getNodeWithName("bg_scale9_1")), nullptr);
    EXPECT_NE(dynamic_cast<LayerGradientEx*>(layer->getNodeWithName("panelGradient")), nullptr);
    auto* popup = dynamic_cast<LayerEx*>(layer->getNodeWithName("myLayerEx"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getRemoveOnOutsideTap());
    EXPECT_EQ(layer->getNodeWithName("LayerEx_scale9"), nullptr);
    EXPECT_EQ(layer->getNodeWithName("orphan_btn"), nullptr);
    EXPECT_EQ(layer->getNodeWithName("bm_label"), nullptr);  // the first reader has no bitmap-font labels
    EXPECT_EQ(layer->getNodeWithName("chk_sound"), nullptr);
    EXPECT_EQ(layer->getNodeWithName("bar_loading"), nullptr);

    // Names and kinds are joined in map order, so one comparison covers content and sequence.
    // Pictures and panels carry a number after the class: 1 for scale9, 2 for Gradient, 3 for
    // LayerEx and -1 for a plain picture. The other classes stand alone, and widgets that were not
    // created have no entry.
    std::vector<std::string> kinds;
    for (const ParseLayerMap& entry : GetParseJson()->getLayerMap())
        kinds.push_back(entry.name + ":" + entry.kind);
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"bg_scale9_1:ImageView1", "panelGradient:Panel2", "myLayerEx:Panel3",
                                        "img_op0:ImageView-1", "img_op128:ImageView-1", "lbl_plain:Label",
                                        "btn_tag:Button", "edit_box:TextField", "r_list:ScrollView"}));
    // Counting from zero, entry 6 is btn_tag. Its empty parentName goes with a widget that sits
    // directly under the root.
    const ParseLayerMap& button = GetParseJson()->getLayerMap()[6];
    EXPECT_EQ(button.normalFile, "btn_normal.png");
    EXPECT_EQ(button.pressedFile, "btn_pressed.png");
    EXPECT_EQ(button.parentName, "");
}

TEST_F(ReaderTest, PropertyDefaultsAndRules) {
    ParseLayerBase* layer = read(*GetParseJson(), "Json/kinds.json");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNodeWithName("img_op0")->getOpacity(), 255);
    EXPECT_EQ(layer->getNodeWithName("img_op128")->getOpacity(), 128);
    auto* label = dynamic_cast<CSpriteLabel*>(layer->getNodeWithName("lbl_plain"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(label->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(label->getFontSize(), 40);
    EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
    auto* button = dynamic_cast<CSpriteButton*>(layer->getNodeWithName("btn_tag"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTouchPriority(), -130);
    EXPECT_TRUE(button->getSwallowTouches());
    auto* box = dynamic_cast<CSpriteEditBox*>(layer->getNodeWithName("edit_box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 33);
    EXPECT_EQ(box->getPlaceHolder(), "name");
    EXPECT_EQ(box->getInputFlag(), eng::EditBoxInputFlag::PASSWORD);
    auto* gradient = dynamic_cast<LayerGradientEx*>(layer->getNodeWithName("panelGradient"));
    EXPECT_EQ(gradient->getContentSize(), eng::Size(200, 100));
    EXPECT_EQ(gradient->getStartColor(), (eng::Color3B{10, 255, 255}));
    EXPECT_EQ(gradient->getEndOpacity(), 128);
    auto* nine = dynamic_cast<Scale9SpriteEx*>(layer->getNodeWithName("bg_scale9_1"));
    EXPECT_EQ(nine->getContentSize(), eng::Size(300, 80));
    EXPECT_EQ(nine->getCapInsets(), eng::Rect(15, 15, 1, 1));
}

TEST_F(ReaderTest, TheSecondReaderPlacesLabelsAtOneOneAndBitmapLabelsAreBlack) {
    auto* layer = read(*GetParseJsonEx(), "Json/kinds.json");
    ASSERT_NE(dynamic_cast<CParseLayerEx*>(layer), nullptr);
    auto* label = dynamic_cast<CSpriteLabel*>(layer->getNodeWithName("lbl_plain"));
    ASSERT_NE(label, nullptr);
    // The first reader leaves this same widget at (0, 0), so the shift belongs to the second
    // reader alone.
    EXPECT_EQ(label->getPosition(), eng::Vec2(1, 1));
    EXPECT_EQ(label->getDimensions(), eng::Size(200, 200));
    EXPECT_EQ(label->getColor(), eng::Color3B::WHITE);
    auto* bitmap = dynamic_cast<LabelBMFontEx*>(layer->getNodeWithName("bm_label"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(bitmap->getString(), "12");
    auto* toggle = dynamic_cast<CSpriteButton*>(layer->getNodeWithName("chk_sound"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getToggleOn());
    EXPECT_EQ(toggle->getContentSize(), eng::Size(60, 30));
}

TEST_F(ReaderTest, ClassStepsInBothReaders) {
    // The screen has to be set before the read, because widgets are placed while the file is
    // parsed.
    useScreen(1920, 1080);
    // The scene is 1137.78 wide against a canvas of 1024, so each side gains 56.9.
    const float dx = (1137.7778f - 1024) / 2;
    for (LayoutReader* reader :
         {static_cast<LayoutReader*>(GetParseJson()), static_cast<LayoutReader*>(GetParseJsonEx())}) {
        const bool extended = reader->getFlavour() == LayoutReader::Flavour::Extended;
        SCOPED_TRACE(extended ? "second reader" : "first reader");
        ParseLayerBase* layer = read(*reader, "Json/steps.json");
        ASSERT_NE(layer, nullptr);

        // Caption colour channels count only when present and not false; nine-patch insets and size.
        auto* text = dynamic_cast<CSpriteButton*>(layer->getNodeWithName("btn_text"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getButtonLabel()->getColor(), (eng::Color3B{10, 255, 255}));
        ASSERT_NE(text->getScale9Background(), nullptr);
        EXPECT_EQ(text->getScale9Background()->getCapInsets(), eng::Rect(3, 4, 5, 6));
        EXPECT_EQ(text->getContentSize(), eng::Size(150, 60));
        EXPECT_EQ(text->getTouchPriority(), CSpriteButton::kDefaultPriority);
        // An integer flipX flips in both readers; an absent one in neither.
        EXPECT_TRUE(dynamic_cast<CSpriteButton*>(layer->getNodeWithName("btn_flip"))->isFlipX());
        EXPECT_FALSE(dynamic_cast<CSpriteButton*>(layer->getNodeWithName("btn_noflip"))->isFlipX());

        auto* box = dynamic_cast<CSpriteEditBox*>(layer->getNodeWithName("edit_full"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), "abc");
        EXPECT_EQ(box->getMaxLength(), 12);
        EXPECT_EQ(box->getInputFlag(), eng::EditBoxInputFlag::SENSITIVE);
        EXPECT_EQ(box->getContentSize(), eng::Size(200, 40));

        auto* slider = dynamic_cast<ControlSliderEx*>(layer->getNodeWithName("sld"));
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->getValue(), 0.4f);
        // Comparing with extended checks both directions: the second reader has to create the
        // widget and the first has to leave it out. The same goes for chk below.
        EXPECT_EQ(layer->getNodeWithName("atlas") != nullptr, extended);
        EXPECT_EQ(layer->getNodeWithName("chk") != nullptr, extended);

        // Placement runs twice for a LayerEx panel.
        eng::Node* popup = layer->getNodeWithName("r_popLayerEx");
        ASSERT_NE(popup, nullptr);
        // The r_ prefix adds dx on each of the two runs: 10 + 2 * 56.9 = 123.8. Placing it once
        // would give 66.9.
        EXPECT_NEAR(popup->getPositionX(), 10 + 2 * dx, 0.05);
        // The search goes into a scroll view's container; the layout z-order survives adding.
        eng::Node* row = layer->getNodeWithName("row_btn");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getParent(),
                  dynamic_cast<ScrollViewEx*>(layer->getNodeWithName("list"))->getContainer());
        EXPECT_EQ(row->getZOrder(), 5);

        EXPECT_EQ(dynamic_cast<CSpriteLabel*>(layer->getNodeWithName("lbl_Score"))->getShownText(), "0");
        auto* tail = dynamic_cast<CSpriteLabel*>(layer->getNodeWithName("lbl_Tail"));
        EXPECT_EQ(tail->getEllipsisMode(), Ellipsis_Back);
        // Only the second reader is held to a width limit here; for the first the test checks the
        // ellipsis mode alone.
        if (extended) {  // cut at the text area's width
            EXPECT_EQ(tail->getWidthLimit(), 200);
            EXPECT_EQ(tail->getShownText().substr(tail->getShownText().size() - 3), "...");
        }
        // The layer is taken out so that the second pass does not run with the first reader's
        // widgets still in the scene.
        layer->removeFromParent();
    }
}

TEST_F(ReaderTest, ALabelIsLaidOutInItsFinalFontAndSize) {
    CParseJson reader;
    // This layer is not added to the scene, so the RefPtr is what holds it for the length of the
    // test.
    eng::RefPtr<eng::Node> root(reader.parseLayerWithJsonText(
        R"({"widgetTree": {"classname": "Panel", "options": {"name": "root"}, "children": [
            {"classname": "Label", "options": {"name": "lbl_a", "text": "金币 gold", "fontSize": 20}}]}})",
        nullptr));
    auto* layer = dynamic_cast<ParseLayerBase*>(root.get());
    ASSERT_NE(layer, nullptr);
    auto* label = dynamic_cast<CSpriteLabel*>(layer->getNodeWithName("lbl_a"));
    ASSERT_NE(label, nullptr);
    // A label made directly at size 20 serves as the yardstick. A parsed label still measured at
    // another size, such as the 40 that lbl_plain ends with, would differ from it in width.
    eng::LabelTTF* fresh = eng::LabelTTF::create("金币 gold", "Arial-BoldMT", 20);
    // Two empty labels would also be equal, so the yardstick must have a real width first.
    EXPECT_GT(fresh->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize(), fresh->getContentSize());
    ASSERT_EQ(label->getLines().size(), 1u);
    EXPECT_EQ(label->getLines()[0].width, fresh->getLines()[0].width);
}

TEST_F(ReaderTest, AScrollViewNamedForTheRightEdgeIsPlacedTwice) {
    useScreen(1920, 1080);
    ParseLayerBase* layer = read(*GetParseJson(), "Json/kinds.json");
    auto* list = dynamic_cast<ScrollViewEx*>(layer->getNodeWithName("r_list"));
    ASSERT_NE(list, nullptr);
    const float dx = (1137.7778f - 1024) / 2;
    // Placed twice, the list moves from 100 to 100 + 2 * 56.9 = 213.8.
    EXPECT_NEAR(list->getPositionX(), 100 + 2 * dx, 0.05);
    EXPECT_EQ(list->getViewSize(), eng::Size(300, 400));
    EXPECT_EQ(list->getContentSize(), eng::Size(300, 1000));
    // The list opens at its top: view height 400 less content height 1000 is -600.
    EXPECT_EQ(list->getContentOffset(), eng::Vec2(0, -600));
    EXPECT_EQ(list->getDirection(), eng::ScrollViewDirection::VERTICAL);
    // This moves the layer as a whole by the centring offset, on top of what the prefixes did to
    // its widgets. The wide screen has surplus width only, so y stays 0.
    layer->setAutoPosition();
    EXPECT_NEAR(layer->getPositionX(), dx, 0.05);
    EXPECT_EQ(layer->getPositionY(), 0);
}

TEST_F(ReaderTest, ButtonsRelayToTheRootLayer) {
    ParseLayerBase* layer = read(*GetParseJson(), "Json/kinds.json");
    std::vector<eng::Node*> ended;
    // The callback is set on the layer alone, yet it receives the button that was pressed, so one
    // handler can tell many buttons apart.
    layer->selector().setSelectorEnded(this, [&](eng::Node* node) { ended.push_back(node); });
    touches().touchBegan(1, eng::Vec2(310, 310));
    touches().touchEnded(1, eng::Vec2(310, 310));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], layer->getNodeWithName("btn_tag"));
}

TEST_F(ReaderTest, AllButtonWalkKeepsTheStrongerOfTagAndPriority) {
    ParseLayerBase* layer = read(*GetParseJson(), "Json/kinds.json");
    auto* button = dynamic_cast<CSpriteButton*>(layer->getNodeWithName("btn_tag"));
    // The lower number is the stronger priority. The button already has -130, so -128 changes
    // nothing, while -140 below replaces it.
    layer->setAllButtonPriority(-128);
    EXPECT_EQ(button->getTouchPriority(), -130);
    layer->setAllButtonPriority(-140);
    EXPECT_EQ(button->getTouchPriority(), -140);
    // Here the given priority is written without comparing, so even the weaker -100 replaces -140.
    layer->setAllButtonTouchBeganEvent(
        this, [](eng::Node*) {}, -100);
    EXPECT_EQ(button->getTouchPriority(), -100);
}

TEST_F(ReaderTest, AddTargetFillsAnExistingLayer) {
    CParseLayer* target = CParseLayer::parseLayer();
    const eng::Size before = target->getContentSize();
    GetParseJson()->parseLayerWithJsonFileAddTarget("Json/template.json", target);
    // The design width does come from the file, although the target keeps its own size.
    EXPECT_EQ(target->designWidth, 400);
    EXPECT_EQ(target->getContentSize(), before);  // the root panel's geometry is not applied
    EXPECT_NE(target->getNodeWithName("item_icon"), nullptr);
}

// Each failure names its file in the log and tells the player in an alert.
TEST_F(ReaderTest, MissingEmptyBrokenOrTreelessFilesGiveNoLayerAndAnAlert) {
    std::vector<std::string> lines;
    eng::Log::setSink(
        [&](eng::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    // Looks for the file name anywhere in a captured line, so the wording of the log message may
    // change freely.
    const auto named = [&](const std::string& file) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(file) != std::string::npos; });
    };
    for (const char* file : {"Json/absent.json", "Json/empty.json", "Json/broken.json", "Json/notree.json"}) {
        // Both records are emptied for each file, or a line or alert left by the previous one
        // could satisfy the checks.
        lines.clear();
        GetFrameManager()->clearRecordedRequests();
        EXPECT_EQ(GetParseJson()->parseLayerWithJsonFile(file), nullptr) << file;
        EXPECT_EQ(GetParseJsonEx()->parseLayerWithJsonFile(file), nullptr) << file;
        CParseLayer* target = CParseLayer::create();
        GetParseJson()->parseLayerWithJsonFileAddTarget(file, target);
        EXPECT_TRUE(named(file)) << file;
        // Alerts are not raised during the parse call; they wait until the director takes its next
        // step.
        EXPECT_TRUE(GetFrameManager()->getAlertRequests().empty()) << file;
        eng::Director::getInstance()->step(1.0f / 60);
        const auto& alerts = GetFrameManager()->getAlertRequests();
        // Three failed reads, one by each reader and one into an existing target, give three
        // alerts. Repeats for the same file are not merged.
        ASSERT_EQ(alerts.size(), 3u) << file;
        EXPECT_EQ(alerts[0].text, std::string("无法读取界面文件 ") + file);
    }
    // A layout read fine raises none.
    GetFrameManager()->clearRecordedRequests();
    EXPECT_NE(read(*GetParseJson(), "Json/kinds.json"), nullptr);
    eng::Director::getInstance()->step(1.0f / 60);
    EXPECT_TRUE(GetFrameManager()->getAlertRequests().empty());
}

TEST_F(ReaderTest, CloningAttachesChildrenToTheirClonedParents) {
    CParseJson reader;
    eng::RefPtr<eng::Node> templ(reader.parseLayerWithJsonFile2("Json/template.json"));
    ASSERT_TRUE(templ);
    std::vector<ParseLayerMap> out;
    // The copy is the new root, and out receives an entry for each cloned widget, through which
    // the checks below reach the nodes.
    CParseLayer* copy = reader.createNewLayer(templ.get(), out);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->designWidth, 400);
    std::vector<std::string> names;
    for (const ParseLayerMap& entry : out) names.push_back(entry.name);
    // The button comes before the icon it holds, so a parent is already cloned when its child is
    // attached.
    EXPECT_EQ(names, (std::vector<std::string>{"item_btn", "item_icon", "item_name"}));

    auto* button = dynamic_cast<CSpriteButton*>(out[0].node);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), copy);
    EXPECT_EQ(button->getPosition(), eng::Vec2(50, 40));
    EXPECT_EQ(button->getTouchPriority(), CSpriteButton::kDefaultPriority);
    EXPECT_NE(button->getPressedPicture(), nullptr);
    auto* icon = dynamic_cast<CSpriteImage*>(out[1].node);
    ASSERT_NE(icon, nullptr);
    // The icon must hang on the cloned button. Attached to the copy's root it would lose its place
    // relative to the button.
    EXPECT_EQ(icon->getParent(), button);
    EXPECT_EQ(icon->getContentSize(), eng::Size(20, 10));
    EXPECT_NE(dynamic_cast<LabelBMFontEx*>(out[2].node), nullptr);
    EXPECT_EQ(out[2].node->getParent(), copy);
}

}  // namespace

namespace {

class ScreenFitTest : public uitest::UiTest {};

TEST_F(ScreenFitTest, PlacementReadsTheStartUpScreenAdaptation) {
    // For 1024 x 768 the ratios are 1024 / 1024 = 1 and 640 / 768 = 0.833, so the width is kept,
    // the scene is 768 high and the scale is 768 / 640 = 1.2. At 1280 x 800 both ratios are 0.8,
    // and the tie counts as keeping the height.
    struct {
        float frameWidth, frameHeight;
        eng::Size scene;
        float scale;
        bool keepWidth;
    } cases[] = {{1920, 1080, {1137.78f, 640}, 1.1111f, false},
                 {1024, 768, {1024, 768}, 1.2f, true},
                 {1280, 800, {1024, 640}, 1, false}};
    for (const auto& c : cases) {
        // The fit is read after each screen change, so a value remembered from the previous case
        // would fail here.
        useScreen(c.frameWidth, c.frameHeight);
        ScreenFit fit = currentScreenFit();
        EXPECT_NEAR(fit.sceneSize.width, c.scene.width, 0.01) << c.frameWidth;
        EXPECT_NEAR(fit.sceneSize.height, c.scene.height, 0.01) << c.frameWidth;
        EXPECT_NEAR(fit.sceneScale, c.scale, 0.0001) << c.frameWidth;
        EXPECT_EQ(fit.keepWidth, c.keepWidth) << c.frameWidth;
        EXPECT_TRUE(fit.winSize.equals(fit.sceneSize, 0.01f));
    }
}

}  // namespace
