/*
 * Turns a JSON layout into a tree of scene nodes. A parse entry stores the root target and the
 * design size, then parseLayerWithNodeJson walks widgetTree depth first: buildNode picks a builder
 * by class name, the builder creates the node and runs its property step, and the node is reported
 * through onWidgetMade before its children are read. The steps share rootLayer_, the design size
 * and flavour_, and note picture paths in files_, which is reset for each widget. A node's name
 * and geometry must be set before setAutoPositionWithNode, which reads them back to place it.
 */
#include "ui/LayoutReader.h"

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "ui/CSpriteButton.h"
#include "ui/CSpriteEditBox.h"
#include "ui/CSpriteImage.h"
#include "ui/CSpriteLabel.h"
#include "ui/ControlSliderEx.h"
#include "ui/JsonOptions.h"
#include "ui/LabelAtlasEx.h"
#include "ui/LabelBMFontEx.h"
#include "ui/LayerEx.h"
#include "ui/LayerGradientEx.h"
#include "ui/LayoutName.h"
#include "ui/ParseLayerBase.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/ScreenFitSource.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteSafe.h"

using layout::hasItem;
using layout::isTrueItem;
using layout::readFloat;
using layout::readInt;
using layout::readObject;
using layout::readPath;
using layout::readString;

namespace {

const char* const kButtonFont = "Arial-BoldMT";
const char* const kEditBoxBackground = "LayerCommon/edit_zero.png";
constexpr int kDefaultMaxLength = 33;

// Keeps the low eight bits instead of clamping: 256 gives 0 and -1 gives 255.
uint8_t channel(const LayoutReader::JsonValue* options, const char* key, int fallback) {
    return static_cast<uint8_t>(readInt(options, key, fallback) & 0xFF);
}

// Each channel falls back on its own: with only colorR = 10 given and a fallback of 255, the
// colour is (10, 255, 255).
eng::Color3B readColor(const LayoutReader::JsonValue* options, const char* r, const char* g, const char* b,
                       int fallback) {
    return eng::Color3B{channel(options, r, fallback), channel(options, g, fallback),
                        channel(options, b, fallback)};
}

// Text colour channels count only when present and not false.
uint8_t captionChannel(const LayoutReader::JsonValue* options, const char* key) {
    // A channel of 0 is kept, because isTrueItem rejects only a missing key or the literal false.
    return isTrueItem(options, key) ? channel(options, key, 255) : 255;
}

// The range is checked before the cast, so a number with no matching enumerator, such as 3,
// becomes LEFT.
eng::TextHAlignment horizontalAlignment(int value) {
    return value >= 0 && value <= 2 ? static_cast<eng::TextHAlignment>(value) : eng::TextHAlignment::LEFT;
}

eng::TextVAlignment verticalAlignment(int value) {
    return value >= 0 && value <= 2 ? static_cast<eng::TextVAlignment>(value) : eng::TextVAlignment::TOP;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// maxLength counts only while maxLengthEnable is on: {"maxLengthEnable": false, "maxLength": 10}
// gives 33, as does an enabled limit with no number.
int layoutMaxLength(const rapidjson::Value* options) {
    return isTrueItem(options, "maxLengthEnable") ? readInt(options, "maxLength", kDefaultMaxLength)
                                                  : kDefaultMaxLength;
}

// ---- Files and documents ----

bool LayoutReader::readDocument(const std::string& text, rapidjson::Document& document) {
    // Iterative parsing: nesting depth costs heap, not stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        eng::Log::error("layout: JSON error at %zu: %s", document.GetErrorOffset(),
                        rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    // A valid document whose root is not an object passes too. The reads on it then give their
    // defaults, and the caller stops at the missing widgetTree.
    return true;
}

eng::Node* LayoutReader::parseLayerWithJsonText(const std::string& text, ParseLayerBase* target) {
    onReadStart(target != nullptr);
    rootLayer_ = target;
    // The tree, the options and the pointers read from them live inside this local document, so
    // nothing that outlasts the call may keep one.
    rapidjson::Document document;
    if (!readDocument(text, document)) return nullptr;
    // Must be read before the walk: buildRootPanel copies the design size to the root layer, and
    // setAutoPositionWithNode passes it to placeByName for named widgets.
    designWidth_ = readFloat(&document, "designWidth", 0);
    designHeight_ = readFloat(&document, "designHeight", 0);
    const JsonValue* tree = readObject(&document, "widgetTree");
    if (!tree) {
        eng::Log::error("layout: no widgetTree");
        return nullptr;
    }
    eng::Node* root = parseLayerWithNodeJson(*tree, 0, std::string());
    // Runs after the walk while the document is still alive, and also when the root widget gave no
    // node.
    onDocumentParsed(document);
    return root;
}

eng::Node* LayoutReader::parseLayerWithJsonFile(const std::string& path) {
    // Called here so that a missing file also counts as a started read. When the file is found,
    // parseLayerWithJsonText calls it a second time, so the hook has to bear repetition.
    onReadStart(false);
    // Clears the layer of an earlier read; buildRootPanel would otherwise hang the new widgets on
    // it.
    rootLayer_ = nullptr;
    std::string fullPath = eng::FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        eng::Log::error("layout: no file %s", path.c_str());
        return nullptr;
    }
    return parseLayerWithJsonText(eng::FileUtils::getInstance().getStringFromFile(fullPath), nullptr);
}

void LayoutReader::parseLayerWithJsonFileAddTarget(const std::string& path, ParseLayerBase* layer) {
    onReadStart(true);
    rootLayer_ = layer;
    std::string fullPath = eng::FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        eng::Log::error("layout: no file %s", path.c_str());
        return;
    }
    // The returned node can be dropped: for a plain Panel root, buildRootPanel returns `layer`
    // itself, so the widgets are already attached to it.
    parseLayerWithJsonText(eng::FileUtils::getInstance().getStringFromFile(fullPath), layer);
}

// ---- The recursive step ----

eng::Node* LayoutReader::parseLayerWithNodeJson(const JsonValue& widget, int depth,
                                                const std::string& parentName) {
    // The iterative parser lets a deeply nested file through, but this walk recurses, so the limit
    // bounds the stack. The root is depth 0 and a widget at exactly kMaxDepth is still built.
    if (depth > kMaxDepth) {
        eng::Log::error("layout: widgets nested deeper than %d dropped", kMaxDepth);
        return nullptr;
    }
    std::string className = readString(&widget, "classname");
    // Null when the widget has no options. The readers accept that, so the widget is then built
    // from defaults, with an empty name.
    const JsonValue* options = readObject(&widget, "options");
    std::string name = readString(options, "name");
    // Reset before building, so that a widget which records no picture does not report the paths
    // of the one before it.
    files_ = RecordedFiles();
    std::string kindText;
    // The class name picks the builder. The kind taken from the widget's name only picks the
    // variant of an ImageView or a Panel.
    eng::Node* node = buildNode(className, classifyWidgetKind(name), options, depth, kindText);
    if (!node) return nullptr;  // children of a widget without a node are skipped
    // The root itself is not reported. The record has to be made before the loop below, because
    // each child that is built resets files_.
    if (depth > 0)
        onWidgetMade(ParseLayerMap{name, node, parentName, files_.normal, files_.pressed, files_.disabled,
                                   files_.scale9, kindText});
    if (const JsonValue* children = layout::readArray(&widget, "children")) {
        for (const JsonValue& child : children->GetArray()) {
            if (!child.IsObject()) continue;
            // Widgets directly under the root panel have no parent name.
            const std::string childParent = depth == 0 ? std::string() : name;
            // A child that gives no node is left out with its whole subtree, and its siblings go
            // on. A child is placed and filled before it is attached, so a property step cannot
            // rely on the child's parent.
            if (eng::Node* childNode = parseLayerWithNodeJson(child, depth + 1, childParent))
                node->addChild(childNode);
        }
    }
    return node;
}

namespace {

// Creates the node and runs the class steps on it (nothing when creation failed).
template <typename T, typename Steps>
T* made(T* node, Steps steps) {
    if (node) steps(node);
    return node;
}

}  // namespace

eng::Node* LayoutReader::buildButton(const JsonValue* options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForButton(b, options); });
}

// Same node type as buildButton, but its step leaves out the colour, opacity, flips and touch
// priority that setPropertyForButton adds.
eng::Node* LayoutReader::buildTextButton(const JsonValue* options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForTextButton(b, options); });
}

eng::Node* LayoutReader::buildToggle(const JsonValue* options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForMenuToggle(b, options); });
}

eng::Node* LayoutReader::buildLabel(const JsonValue* options) {
    return made(CSpriteLabel::create(), [&](CSpriteLabel* l) { setPropertyForLabel(l, options); });
}

eng::Node* LayoutReader::buildAtlasLabel(const JsonValue* options) {
    return made(LabelAtlasEx::createEx(),
                [&](LabelAtlasEx* l) { setPropsForLabelAtlasFromJsonDictionary(l, options); });
}

eng::Node* LayoutReader::buildBitmapLabel(const JsonValue* options) {
    return made(LabelBMFontEx::labelBMFontcreateEx(),
                [&](LabelBMFontEx* l) { setPropsForLabelBMFontFromJsonDictionary(l, options); });
}

eng::Node* LayoutReader::buildScrollView(const JsonValue* options) {
    return made(ScrollViewEx::scrollViewEx(), [&](ScrollViewEx* v) { setPropertyForScrollView(v, options); });
}

eng::Node* LayoutReader::buildEditBox(const JsonValue* options) {
    return made(CSpriteEditBox::spriteEditBox(),
                [&](CSpriteEditBox* b) { setPropertyForEditBox(b, options); });
}

eng::Node* LayoutReader::buildSlider(const JsonValue* options) {
    return made(ControlSliderEx::controlSliderEx(),
                [&](ControlSliderEx* s) { setPropertyForControlSlider(s, options); });
}

// kindText is an output that ends up in the widget's ParseLayerMap record. It stays empty when the
// kind has no image form.
eng::Node* LayoutReader::buildImage(WidgetKind kind, const JsonValue* options, std::string& kindText) {
    if (kind == WidgetKind::Scale9) {
        kindText = "ImageView1";
        return made(Scale9SpriteEx::scale9SpriteEx(),
                    [&](Scale9SpriteEx* n) { setPropertyForScale9Sprite(n, options); });
    }
    // An ImageView whose name classifies as a panel kind, such as Gradient, gives no node, so its
    // children are skipped as well.
    if (kind != WidgetKind::None) return nullptr;
    kindText = "ImageView-1";
    return made(CSpriteImage::create(), [&](CSpriteImage* i) { setPropertyForImageView(i, options); });
}

eng::Node* LayoutReader::buildNode(const std::string& className, WidgetKind kind, const JsonValue* options,
                                   int depth, std::string& kindText) {
    using Build = eng::Node* (LayoutReader::*)(const JsonValue*);
    // One row per class that needs nothing but the options. A row with `listed` false leaves the
    // kind text empty.
    struct Entry {
        const char* className;
        Build build;
        bool extendedOnly;
        bool listed;  // the kind text is the class name
    };
    static const Entry kClasses[] = {
        {"Button", &LayoutReader::buildButton, false, true},
        {"TextButton", &LayoutReader::buildTextButton, false, true},
        {"CheckBox", &LayoutReader::buildToggle, true, false},
        {"Label", &LayoutReader::buildLabel, false, true},
        {"LabelAtlas", &LayoutReader::buildAtlasLabel, true, false},
        {"LabelBMFont", &LayoutReader::buildBitmapLabel, true, false},
        {"ScrollView", &LayoutReader::buildScrollView, false, true},
        {"TextField", &LayoutReader::buildEditBox, false, true},
        {"Slider", &LayoutReader::buildSlider, false, true},
    };
    // ImageView and Panel stay out of the table because their builders also need the kind and set
    // the kind text themselves.
    if (className == "ImageView") return buildImage(kind, options, kindText);
    if (className == "Panel") return buildPanel(kind, options, depth, kindText);
    for (const Entry& entry : kClasses) {
        if (className != entry.className) continue;
        // In the other flavour these classes count as unknown: a CheckBox there gives no node and
        // its children are dropped.
        if (entry.extendedOnly && flavour_ != Flavour::Extended) return nullptr;
        if (entry.listed) kindText = className;
        return (this->*entry.build)(options);
    }
    // An unknown class name is not logged; the widget and its subtree are simply absent from the
    // result.
    return nullptr;
}

eng::Node* LayoutReader::buildPanel(WidgetKind kind, const JsonValue* options, int depth,
                                    std::string& kindText) {
    // Set before the switch, so all panel variants share one form of text: "Panel" followed by the
    // kind's number.
    kindText = "Panel" + std::to_string(widgetKindNumber(kind));
    switch (kind) {
        case WidgetKind::None:
            // Only the outermost plain panel becomes the screen root. A nested one gets a fresh
            // layer of its own and leaves rootLayer_ alone.
            if (depth == 0) return buildRootPanel(options);
            return made(makeScreenLayer(), [&](ParseLayerBase* l) { setPropertyForLayer(l, options); });
        case WidgetKind::Gradient:
            return made(LayerGradientEx::create(),
                        [&](LayerGradientEx* l) { setPropertyForLayerGradient(l, options); });
        case WidgetKind::LayerEx:
            // Popup panels from a layout go away on an outside tap and swallow touches; the layout
            // file has no key for either.
            return made(LayerEx::layerEx(true, true), [&](LayerEx* l) { setPropertyForLayerEx(l, options); });
        // The remaining kinds, Scale9 among them, have no panel form.
        default:
            return nullptr;
    }
}

eng::Node* LayoutReader::buildRootPanel(const JsonValue* options) {
    ParseLayerBase* layer = rootLayer_;
    // A layer handed in by the caller keeps its own size, name and position; the root's options
    // apply only to a layer made here.
    if (!layer) {
        layer = makeScreenLayer();
        if (!layer) return nullptr;
        // Stored before the children are built, because relayButton sends their touches to
        // rootLayer_.
        rootLayer_ = layer;
        setPropertyForLayer(layer, options);
    }
    layer->designWidth = designWidth_;
    layer->designHeight = designHeight_;
    return layer;
}

// ---- Shared steps ----

void LayoutReader::setPropertyForCNode(eng::Node* node, const JsonValue* options) {
    node->setContentSize(eng::Size(readFloat(options, "width", 0), readFloat(options, "height", 0)));
    node->setTag(readInt(options, "tag", 0));
    // A missing anchor means the node's centre, so x and y then give the centre of the widget.
    node->setAnchorPoint(
        eng::Vec2(readFloat(options, "anchorPointX", 0.5f), readFloat(options, "anchorPointY", 0.5f)));
    node->setPosition(readFloat(options, "x", 0), readFloat(options, "y", 0));
    node->setScaleX(readFloat(options, "scaleX", 1));
    node->setScaleY(readFloat(options, "scaleY", 1));
    node->setRotation(readFloat(options, "rotation", 0));
    // Without the key the node keeps its own visibility, whereas the other fields here are written
    // even when absent. A number counts as visible, 0 included.
    if (hasItem(options, "visible")) node->setVisible(isTrueItem(options, "visible"));
    node->setZOrder(readInt(options, "ZOrder", 0));
}

void LayoutReader::setPropertyForSprite(eng::Node* node, const JsonValue* options) {
    int opacity = readInt(options, "opacity", 1);
    // An opacity of 0 is not applied, so the node keeps the one it has. Other values keep their
    // low eight bits: 300 is stored as 44.
    if (opacity != 0) node->setOpacity(static_cast<uint8_t>(opacity & 0xFF));
    node->setColor(readColor(options, "colorR", "colorG", "colorB", 255));
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        // The flips are read as numbers: 1 flips, while a JSON true is not a number and falls back
        // to 0.
        sprite->setFlipX(readInt(options, "flipX", 0) != 0);
        sprite->setFlipY(readInt(options, "flipY", 0) != 0);
    }
}

void LayoutReader::setPropertyForUIJsonData(eng::Node* node, const JsonValue* options) {
    // Has to run before setAutoPositionWithNode, which finds its placement rule by this stored
    // name.
    setLayoutName(node, readString(options, "name"));
}

// Lets placeByName adjust the node's position, scale and size by its stored name. It starts from
// the node's current geometry, so a repeated call works on the values that the earlier one left.
void LayoutReader::setAutoPositionWithNode(eng::Node* node) {
    const std::string* name = layoutNameOf(node);
    if (!name) return;
    PlacementGeometry g{node->getPosition(), node->getAnchorPoint(), node->getContentSize(),
                        node->getScaleX(), node->getScaleY()};
    // Kept for comparison, so that only fields the placement really changed go through the node's
    // setters, which may do further work such as a new layout.
    const PlacementGeometry before = g;
    bool isScale9 = dynamic_cast<eng::Scale9Sprite*>(node) != nullptr;
    PlacementFlavour flavour =
        flavour_ == Flavour::Extended ? PlacementFlavour::Extended : PlacementFlavour::Classic;
    if (!placeByName(*name, g, currentScreenFit(), eng::Size(designWidth_, designHeight_), isScale9, flavour))
        return;
    if (!(g.position == before.position)) node->setPosition(g.position);
    if (g.scaleX != before.scaleX) node->setScaleX(g.scaleX);
    if (g.scaleY != before.scaleY) node->setScaleY(g.scaleY);
    if (!(g.contentSize == before.contentSize)) node->setContentSize(g.contentSize);
}

eng::Sprite* LayoutReader::loadPicture(const std::string& path, bool* fromFrame) {
    // The Classic flavour leaves the lookup to CreateSpriteSafe, which also fills fromFrame. The
    // other flavour takes picture files only, so it reports false.
    if (flavour_ == Flavour::Classic) return CreateSpriteSafe(path, fromFrame);
    *fromFrame = false;
    if (!eng::FileUtils::getInstance().isFileExist(path)) {
        // An empty path is not logged: readPath gives one for a picture key that is absent, and
        // pictures are optional. Callers have to cope with the null.
        if (!path.empty()) eng::Log::error("layout: no picture file %s", path.c_str());
        return nullptr;
    }
    return eng::Sprite::create(path);
}

void LayoutReader::relayButton(CSpriteButton* button) {
    // Sends all three touch phases to the root layer, so a screen handles its buttons in one
    // place. Calling this twice for a button, as setPropertyForButton does through
    // setPropertyForTextButton, only sets the same targets again.
    ParseLayerBase* root = rootLayer_;
    button->setTouchBeganTarget(root, spriteHandler(root, &ParseLayerBase::ccParseLayerButtonBegan));
    button->setTouchMovedTarget(root, spriteHandler(root, &ParseLayerBase::ccParseLayerButtonMoved));
    button->setTouchEndedTarget(root, spriteHandler(root, &ParseLayerBase::ccParseLayerButtonEnded));
}

// ---- Class steps ----

void LayoutReader::setPropertyForImageView(CSpriteImage* image, const JsonValue* options) {
    setPropertyForCNode(image, options);
    setPropertyForUIJsonData(image, options);
    const JsonValue* file = readObject(options, "fileNameData");
    int resourceType = readInt(file, "resourceType", 0);
    std::string path = readString(file, "path");
    // Type 0 needs a path, while type 1 is passed on even with an empty one. Any other type loads
    // nothing. Without fileNameData the type reads as 0 and the path as empty, so the image stays
    // without a picture.
    if ((resourceType == 0 && !path.empty()) || resourceType == 1) {
        image->setSpriteImageWithFile(path);
        files_.normal = path;
    }
    setPropertyForSprite(image, options);
    setAutoPositionWithNode(image);
}

void LayoutReader::setPropertyForScale9Sprite(Scale9SpriteEx* sprite, const JsonValue* options) {
    std::string path = readPath(options, "fileNameData");
    bool fromFrame = false;
    // This sprite serves only to show that the picture exists and to give its size;
    // initFromPicture receives the path and fromFrame instead of it.
    eng::Sprite* picture = loadPicture(path, &fromFrame);
    eng::Size size = picture ? picture->getContentSize() : eng::Size();
    // By default the stretched part is a 1 by 1 area at the picture's centre, which leaves the
    // borders unstretched: a 60 by 40 picture gives (30, 20, 1, 1). With no picture, the default
    // origin is (0, 0).
    eng::Rect insets(readFloat(options, "capInsetsX", size.width / 2),
                     readFloat(options, "capInsetsY", size.height / 2),
                     readFloat(options, "capInsetsWidth", 1), readFloat(options, "capInsetsHeight", 1));
    sprite->setCapInsets(insets);
    if (picture) sprite->initFromPicture(path, fromFrame, insets);
    sprite->setContentSize(
        eng::Size(readFloat(options, "scale9Width", 1), readFloat(options, "scale9Height", 1)));
    setPropertyForCNode(sprite, options);
    setPropertyForUIJsonData(sprite, options);
    setAutoPositionWithNode(sprite);
}

void LayoutReader::setPropertyForLabel(CSpriteLabel* label, const JsonValue* options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    // A label without text shows the word "default".
    label->setString(readString(options, "text", "default"), 50, Ellipsis_None);
    label->setFontSize(readFloat(options, "fontSize", 40));
    if (flavour_ == Flavour::Extended) {
        // Only the Extended flavour reads the text area and the alignments. The area becomes the
        // content size in place of width and height, and a missing x or y means 1 here, not the 0
        // of setPropertyForCNode.
        label->setAnchorPoint(
            eng::Vec2(readFloat(options, "anchorPointX", 0.5f), readFloat(options, "anchorPointY", 0.5f)));
        label->setPosition(readFloat(options, "x", 1), readFloat(options, "y", 1));
        eng::Size area(readFloat(options, "areaWidth", 200), readFloat(options, "areaHeight", 200));
        label->setDimensions(area);
        label->setContentSize(area);
        label->setHorizontalAlignment(horizontalAlignment(readInt(options, "hAlignment", 0)));
        label->setVerticalAlignment(verticalAlignment(readInt(options, "vAlignment", 0)));
    }
    // Available because setPropertyForUIJsonData stored the name above. The two tests are
    // independent: a name such as "ScoreTail" gets the score first and the ellipsis after it.
    const std::string& name = label->getJsonName();
    if (contains(name, "Score")) label->setScore(0, 0, Ellipsis_Score);
    if (contains(name, "Tail"))
        label->setEllipsis(layout::truncToInt(label->getContentSize().width), Ellipsis_Back);
    label->setFontName(kButtonFont);
    setPropertyForSprite(label, options);
    setAutoPositionWithNode(label);
}

void LayoutReader::setPropertyForButton(CSpriteButton* button, const JsonValue* options) {
    setPropertyForSprite(button, options);
    // The widget's tag doubles as its touch priority; setPropertyForCNode later stores the same
    // number as the node's tag.
    button->setTouchProiorty(readInt(options, "tag", 0), true);
    // Read as a flag, so a JSON true works here, although the number read in setPropertyForSprite
    // takes it as 0.
    if (flavour_ == Flavour::Extended) button->setFlipX(isTrueItem(options, "flipX"));
    relayButton(button);
    // Name, geometry, caption, pictures and placement are shared with plain text buttons. This
    // comes last because it ends with the placement.
    setPropertyForTextButton(button, options);
}

void LayoutReader::setPropertyForTextButton(CSpriteButton* button, const JsonValue* options) {
    setPropertyForUIJsonData(button, options);
    setPropertyForCNode(button, options);
    std::string text = readString(options, "text");
    // Without text no label is made, and the textColor channels are not looked at.
    if (!text.empty()) {
        button->setButtonLabel(text, kButtonFont, readFloat(options, "fontSize", 40));
        button->setColorNormal(eng::Color3B{captionChannel(options, "textColorR"),
                                            captionChannel(options, "textColorG"),
                                            captionChannel(options, "textColorB")});
    }
    files_ = RecordedFiles();
    // Stays tied to normalData, because the scale9 block below tests it again. That is why the
    // pressed and disabled pictures have flags of their own.
    bool found = false;
    std::string normal = readPath(options, "normalData", &found);
    if (found) {
        button->setSpriteButtonWithFileStatus1(normal);
        files_.normal = normal;
    }
    bool pressedFound = false;
    std::string pressed = readPath(options, "pressedData", &pressedFound);
    if (pressedFound) {
        // A state whose key has no text path is skipped, so the button keeps what it had for that
        // state and files_ records nothing for it.
        button->setSpriteButtonWithFileStatus2(pressed, CSpriteButton::Normal);
        files_.pressed = pressed;
    }
    bool disabledFound = false;
    std::string disabled = readPath(options, "disabledData", &disabledFound);
    if (disabledFound) {
        button->setSpriteButtonWithFileStatus3(disabled, CSpriteButton::Normal);
        files_.disabled = disabled;
    }
    if (isTrueItem(options, "scale9Enable")) {
        // Unlike setPropertyForScale9Sprite, missing insets are 0 here and do not depend on the
        // picture's size.
        eng::Rect insets(readFloat(options, "capInsetsX", 0), readFloat(options, "capInsetsY", 0),
                         readFloat(options, "capInsetsWidth", 0), readFloat(options, "capInsetsHeight", 0));
        // The normal picture also serves as the stretched background, so without normalData
        // neither the background nor the insets are set.
        if (found) {
            button->setScale9File(normal);
            files_.scale9 = normal;
            if (eng::Scale9Sprite* background = button->getScale9Background())
                background->setCapInsets(insets);
        }
        // Both keys are needed to replace the size; with only one of them, the size from width and
        // height stays.
        if (hasItem(options, "scale9Width") && hasItem(options, "scale9Height"))
            button->setContentSize(
                eng::Size(readFloat(options, "scale9Width", 1), readFloat(options, "scale9Height", 1)));
    }
    relayButton(button);
    // Comes after the scale9 size, because the placement reads the content size.
    setAutoPositionWithNode(button);
}

void LayoutReader::setPropertyForMenuToggle(CSpriteButton* button, const JsonValue* options) {
    setPropertyForUIJsonData(button, options);
    setPropertyForCNode(button, options);
    bool found = false;
    std::string background = readPath(options, "backGroundBoxData", &found);
    if (found) button->setSpriteButtonWithFileStatus1(background);
    // One flag is enough here: readPath overwrites it on each call, and it is tested before the
    // next one.
    std::string cross = readPath(options, "frontCrossData", &found);
    if (found) button->setSpriteButtonWithToggleFile(cross, 1);
    // Without selectedState the button keeps its own starting state. The cross picture is set
    // before the state that may show it.
    if (hasItem(options, "selectedState")) button->setToggleCutover(isTrueItem(options, "selectedState"));
    relayButton(button);
    setAutoPositionWithNode(button);
}

void LayoutReader::setPropertyForEditBox(CSpriteEditBox* box, const JsonValue* options) {
    setPropertyForUIJsonData(box, options);
    eng::Size size(readFloat(options, "width", 0), readFloat(options, "height", 0));
    // The box is set up with its background and size first, then gets one by one the geometry
    // fields that other widgets take from setPropertyForCNode. The background is fixed and cannot
    // be chosen in the layout.
    box->setSpriteEditBox(kEditBoxBackground, size, std::string());
    box->setContentSize(size);
    box->setTag(readInt(options, "tag", 0));
    box->setPosition(readFloat(options, "x", 0), readFloat(options, "y", 0));
    box->setScaleX(readFloat(options, "scaleX", 1));
    box->setScaleY(readFloat(options, "scaleY", 1));
    box->setRotation(readFloat(options, "rotation", 0));
    box->setAnchorPoint(
        eng::Vec2(readFloat(options, "anchorPointX", 0.5f), readFloat(options, "anchorPointY", 0.5f)));
    if (hasItem(options, "visible")) box->setVisible(isTrueItem(options, "visible"));
    box->setZOrder(readInt(options, "ZOrder", 0));
    // The placeholder, font, length limit and password mode are set only when their key is
    // present, so the box otherwise keeps its own values. The text is written in any case, and a
    // missing one empties the box.
    if (hasItem(options, "placeHolder")) box->setPlaceHolder(readString(options, "placeHolder"));
    box->setText(readString(options, "text"));
    if (hasItem(options, "fontSize")) box->setFontSize(readInt(options, "fontSize", 40));
    // A fontName that is present but not text gives the default button font.
    if (hasItem(options, "fontName")) box->setFontName(readString(options, "fontName", kButtonFont));
    if (size.width > 0 || size.height > 0) box->setSpriteEditContentSize(size);
    // The key's presence decides, not its value: present but false sets the default limit of 33,
    // while an absent key leaves the box's own limit.
    if (hasItem(options, "maxLengthEnable")) box->setMaxLength(layoutMaxLength(options));
    if (hasItem(options, "passwordEnable")) box->setPasswordInput(isTrueItem(options, "passwordEnable"));
    box->setFontColor(readColor(options, "colorR", "colorG", "colorB", 255));
    setAutoPositionWithNode(box);
}

void LayoutReader::setPropertyForLayer(eng::Node* layer, const JsonValue* options) {
    layer->setContentSize(eng::Size(designWidth_, designHeight_));
    setPropertyForCNode(layer, options);
    setPropertyForUIJsonData(layer, options);
    setAutoPositionWithNode(layer);
}

void LayoutReader::setPropertyForLayerEx(eng::Node* layer, const JsonValue* options) {
    setPropertyForLayer(layer, options);
    setAutoPositionWithNode(layer);
}

void LayoutReader::setPropertyForLayerGradient(LayerGradientEx* layer, const JsonValue* options) {
    setPropertyForCNode(layer, options);
    setPropertyForUIJsonData(layer, options);
    // initWithColor is given no size, so the one read from the options is kept aside and put back
    // before the placement, which reads it.
    eng::Size size = layer->getContentSize();
    // Both ends of the gradient share this opacity, so only the colour changes across the layer.
    uint8_t opacity = channel(options, "bgColorOpacity", 255);
    eng::Color4B start(readColor(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", 255), opacity);
    eng::Color4B end(readColor(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", 255), opacity);
    layer->initWithColor(start, end,
                         eng::Vec2(readFloat(options, "vectorX", 0), readFloat(options, "vectorY", 0)));
    layer->setContentSize(size);
    setAutoPositionWithNode(layer);
}

void LayoutReader::setPropertyForScrollView(ScrollViewEx* scroll, const JsonValue* options) {
    setPropertyForLayer(scroll, options);
    setPropertyForUIJsonData(scroll, options);
    scroll->setInnerSize(
        eng::Size(readFloat(options, "innerWidth", 0), readFloat(options, "innerHeight", 0)));
    // Taken from the options again, not from the node, whose size the placement inside
    // setPropertyForLayer may already have changed.
    scroll->setViewSize(eng::Size(readFloat(options, "width", 0), readFloat(options, "height", 0)));
    // Needs the inner and view sizes in place, since where the top lies depends on both.
    scroll->setScrollTop();
    scroll->setLayoutDirection(readInt(options, "direction", 0));
    setAutoPositionWithNode(scroll);
}

void LayoutReader::setPropertyForControlSlider(ControlSliderEx* slider, const JsonValue* options) {
    setPropertyForCNode(slider, options);
    setPropertyForUIJsonData(slider, options);
    bool fromFrame = false;
    // A missing key reads as an empty path and so gives no picture. fromFrame is there only to
    // satisfy loadPicture; its value is not used here.
    eng::Sprite* background = loadPicture(readPath(options, "barFileNameData"), &fromFrame);
    eng::Sprite* progress = loadPicture(readPath(options, "progressBarData"), &fromFrame);
    eng::Sprite* thumb = loadPicture(readPath(options, "ballNormalData"), &fromFrame);
    // The engine's slider lays out its pictures on every value change, so a
    // slider whose pictures are missing stays empty and keeps no value.
    if (slider->initWithPictures(background, progress, thumb)) {
        // percent is a whole number of hundredths: 75 gives 0.75, 50.9 is cut to 50 and gives 0.5,
        // and a missing key gives 0.01.
        slider->setValue(static_cast<float>(readInt(options, "percent", 1)) / 100.0f);
        slider->setDefaultValue();
    }
    setAutoPositionWithNode(slider);
}

// The text comes from stringValue, not from "text" as in the other label classes. Only the
// Extended flavour builds this class.
void LayoutReader::setPropsForLabelAtlasFromJsonDictionary(LabelAtlasEx* label, const JsonValue* options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    label->setMapFile(readString(options, "stringValue", "default"), readPath(options, "charMapFileData"),
                      readFloat(options, "itemWidth", 0), readFloat(options, "itemHeight", 0), '0');
    setAutoPositionWithNode(label);
}

void LayoutReader::setPropsForLabelBMFontFromJsonDictionary(LabelBMFontEx* label, const JsonValue* options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    bool found = false;
    std::string font = readPath(options, "fileNameData", &found);
    // The font is set before the text, since a bitmap label takes its glyphs from the font.
    // Without a text path the label keeps the font it has.
    if (found) label->setFntFile(font);
    label->setString(readString(options, "text", "default"));
    label->setWidth(readFloat(options, "width", 0));
    // Missing channels are 0 here, so the default is black, while the other widgets default to
    // white.
    label->setColor(readColor(options, "colorR", "colorG", "colorB", 0));
    setAutoPositionWithNode(label);
}
