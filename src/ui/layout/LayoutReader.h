#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/layout/AutoPlacement.h"
#include "ui/layout/ParseLayerMap.h"
#include "ui/layout/WidgetKind.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
namespace layout {
class Options;
}
class ParseLayerBase;
class CSpriteButton;
class CSpriteInterface;
class CSpriteUIJsonData;
class CSpriteEditBox;
class CSpriteImage;
class CSpriteLabel;
class ControlSliderEx;
class LabelAtlasEx;
class LabelBMFontEx;
class LayerEx;
class LayerGradientEx;
class Scale9SpriteEx;
class ScrollViewEx;

// What the two layout readers share: a layout file (JSON written by the UI
// editor) becomes a tree of the system's widgets, each named, placed for the
// screen by its name and, for buttons, relayed to the file's root screen
// layer. The classic flavour records a widget list for cloning; the extended
// one knows a few more classes and keys.
class LayoutReader {
public:
    enum class Flavour { Classic, Extended };
    using JsonValue = rapidjson::Value;

    virtual ~LayoutReader() = default;
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    // The root node of the file (a new autoreleased screen layer for a plain
    // root panel); null for a missing, empty, unparsable or treeless file, with a
    // log line that names it and an alert that tells the player (at the next frame,
    // over the screen then shown).
    eng::Node* parseLayerWithJsonFile(const std::string& path);
    // Reads the file into `layer`: the root panel's children are added to it.
    void parseLayerWithJsonFileAddTarget(const std::string& path, ParseLayerBase* layer);
    // The same from a layout text already in memory (the file readers use it):
    // into `target` when given, else into a new root.
    eng::Node* parseLayerWithJsonText(const std::string& text, ParseLayerBase* target);

    // The recursive step: the node for one widget object, or null.
    eng::Node* parseLayerWithNodeJson(const JsonValue& widget, int depth, const std::string& parentName);

    // Property steps, each on the options of one widget. They take the
    // widget's own class, so that naming and placing it need no type look-up.
    void setPropertyForCNode(eng::Node* node, const layout::Options& options);
    // Opacity and colour; on a sprite also its flips.
    void setPropertyForSprite(eng::Node* node, const layout::Options& options);
    void setPropertyForSprite(eng::Sprite* sprite, const layout::Options& options);
    void setPropertyForUIJsonData(CSpriteInterface* widget, const layout::Options& options);
    void setPropertyForUIJsonData(CSpriteUIJsonData* named, const layout::Options& options);
    void setPropertyForButton(CSpriteButton* button, const layout::Options& options);
    void setPropertyForTextButton(CSpriteButton* button, const layout::Options& options);
    void setPropertyForMenuToggle(CSpriteButton* button, const layout::Options& options);
    void setPropertyForLabel(CSpriteLabel* label, const layout::Options& options);
    void setPropertyForImageView(CSpriteImage* image, const layout::Options& options);
    void setPropertyForScale9Sprite(Scale9SpriteEx* sprite, const layout::Options& options);
    void setPropertyForEditBox(CSpriteEditBox* box, const layout::Options& options);
    void setPropertyForLayer(ParseLayerBase* layer, const layout::Options& options);
    void setPropertyForLayerEx(LayerEx* layer, const layout::Options& options);
    void setPropertyForLayerGradient(LayerGradientEx* layer, const layout::Options& options);
    void setPropertyForScrollView(ScrollViewEx* scroll, const layout::Options& options);
    void setPropertyForControlSlider(ControlSliderEx* slider, const layout::Options& options);
    void setPropsForLabelAtlasFromJsonDictionary(LabelAtlasEx* label, const layout::Options& options);
    void setPropsForLabelBMFontFromJsonDictionary(LabelBMFontEx* label, const layout::Options& options);
    // Places one node by the prefix of its layout name.
    void setAutoPositionWithNode(eng::Node* node);

    float getDesignWidth() const { return designWidth_; }
    float getDesignHeight() const { return designHeight_; }
    ParseLayerBase* getRootLayer() const { return rootLayer_; }
    Flavour getFlavour() const { return flavour_; }

    // Widgets nested deeper than this are dropped with a log line, so a hostile
    // file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

protected:
    explicit LayoutReader(Flavour flavour) : flavour_(flavour) {}

    // The classic reader keeps the parsed document and the widget list.
    // A read starts; `appending` when it goes into a target layer.
    virtual void onReadStart(bool /*appending*/) {}
    virtual void onDocumentParsed(rapidjson::Document&) {}
    virtual void onWidgetMade(ParseLayerMap) {}
    virtual ParseLayerBase* makeScreenLayer() = 0;

    // Paths the property steps recorded for the widget being read.
    struct RecordedFiles {
        std::string normal, pressed, disabled, scale9;
    };
    RecordedFiles files_;
    ParseLayerBase* rootLayer_ = nullptr;
    float designWidth_ = 0;
    float designHeight_ = 0;

private:
    eng::Node* buildNode(std::string_view className, WidgetKind kind, const layout::Options& options,
                         int depth, std::string& kindText);
    eng::Node* buildButton(const layout::Options& options);
    eng::Node* buildTextButton(const layout::Options& options);
    eng::Node* buildToggle(const layout::Options& options);
    eng::Node* buildLabel(const layout::Options& options);
    eng::Node* buildAtlasLabel(const layout::Options& options);
    eng::Node* buildBitmapLabel(const layout::Options& options);
    eng::Node* buildScrollView(const layout::Options& options);
    eng::Node* buildEditBox(const layout::Options& options);
    eng::Node* buildSlider(const layout::Options& options);
    eng::Node* buildImage(WidgetKind kind, const layout::Options& options, std::string& kindText);
    eng::Node* buildPanel(WidgetKind kind, const layout::Options& options, int depth, std::string& kindText);
    eng::Node* buildRootPanel(const layout::Options& options);
    // The layer steps on any of the layer classes.
    template <typename Layer>
    void layerSteps(Layer* layer, const layout::Options& options);
    // Placement of a widget of a known class.
    template <typename Widget>
    void place(Widget* widget);
    void placeByLayoutName(eng::Node* node, const std::string& name, bool isScale9);
    void relayButton(CSpriteButton* button);
    // `source` names the layout in log lines: its file, or that it came as text.
    bool readDocument(const std::string& text, const std::string& source, rapidjson::Document& document);
    eng::Node* readLayout(const std::string& text, const std::string& source, ParseLayerBase* target);
    eng::Node* readLayoutFile(const std::string& path, ParseLayerBase* target);
    static void alertUnreadable(const std::string& path);
    eng::Sprite* loadPicture(const std::string& path, bool* fromFrame);

    Flavour flavour_;
};

// Truth of an edit box "maxLength" under the "maxLengthEnable" rule, for tests and readers.
int layoutMaxLength(const layout::Options& options);
