#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "ui/AutoPlacement.h"
#include "ui/ParseLayerMap.h"
#include "ui/WidgetKind.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class ParseLayerBase;
class CSpriteButton;
class CSpriteEditBox;
class CSpriteImage;
class CSpriteLabel;
class ControlSliderEx;
class LabelAtlasEx;
class LabelBMFontEx;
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
    // root panel); null, with a log line, for a missing, unparsable or treeless file.
    eng::Node* parseLayerWithJsonFile(const std::string& path);
    // Reads the file into `layer`: the root panel's children are added to it.
    void parseLayerWithJsonFileAddTarget(const std::string& path, ParseLayerBase* layer);
    // The same from a layout text already in memory (the file readers use it):
    // into `target` when given, else into a new root.
    eng::Node* parseLayerWithJsonText(const std::string& text, ParseLayerBase* target);

    // The recursive step: the node for one widget object, or null.
    eng::Node* parseLayerWithNodeJson(const JsonValue& widget, int depth, const std::string& parentName);

    // Property steps, each on the options object of one widget.
    void setPropertyForCNode(eng::Node* node, const JsonValue* options);
    void setPropertyForSprite(eng::Node* node, const JsonValue* options);
    void setPropertyForUIJsonData(eng::Node* node, const JsonValue* options);
    void setPropertyForButton(CSpriteButton* button, const JsonValue* options);
    void setPropertyForTextButton(CSpriteButton* button, const JsonValue* options);
    void setPropertyForMenuToggle(CSpriteButton* button, const JsonValue* options);
    void setPropertyForLabel(CSpriteLabel* label, const JsonValue* options);
    void setPropertyForImageView(CSpriteImage* image, const JsonValue* options);
    void setPropertyForScale9Sprite(Scale9SpriteEx* sprite, const JsonValue* options);
    void setPropertyForEditBox(CSpriteEditBox* box, const JsonValue* options);
    void setPropertyForLayer(eng::Node* layer, const JsonValue* options);
    void setPropertyForLayerEx(eng::Node* layer, const JsonValue* options);
    void setPropertyForLayerGradient(LayerGradientEx* layer, const JsonValue* options);
    void setPropertyForScrollView(ScrollViewEx* scroll, const JsonValue* options);
    void setPropertyForControlSlider(ControlSliderEx* slider, const JsonValue* options);
    void setPropsForLabelAtlasFromJsonDictionary(LabelAtlasEx* label, const JsonValue* options);
    void setPropsForLabelBMFontFromJsonDictionary(LabelBMFontEx* label, const JsonValue* options);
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
    virtual void onWidgetMade(const ParseLayerMap&) {}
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
    eng::Node* buildNode(const std::string& className, WidgetKind kind, const JsonValue* options, int depth,
                         std::string& kindText);
    eng::Node* buildButton(const JsonValue* options);
    eng::Node* buildTextButton(const JsonValue* options);
    eng::Node* buildToggle(const JsonValue* options);
    eng::Node* buildLabel(const JsonValue* options);
    eng::Node* buildAtlasLabel(const JsonValue* options);
    eng::Node* buildBitmapLabel(const JsonValue* options);
    eng::Node* buildScrollView(const JsonValue* options);
    eng::Node* buildEditBox(const JsonValue* options);
    eng::Node* buildSlider(const JsonValue* options);
    eng::Node* buildImage(WidgetKind kind, const JsonValue* options, std::string& kindText);
    eng::Node* buildPanel(WidgetKind kind, const JsonValue* options, int depth, std::string& kindText);
    eng::Node* buildRootPanel(const JsonValue* options);
    void relayButton(CSpriteButton* button);
    bool readDocument(const std::string& text, rapidjson::Document& document);
    eng::Sprite* loadPicture(const std::string& path, bool* fromFrame);

    Flavour flavour_;
};

// Truth of an edit box "maxLength" under the "maxLengthEnable" rule, for tests and readers.
int layoutMaxLength(const rapidjson::Value* options);
