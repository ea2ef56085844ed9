/*
 * Turns a JSON layout into a tree of engine nodes. The text is parsed into a document and its
 * widget tree is walked depth first: a widget's class name and the kind read from its name choose
 * the node, the class steps fill it from the options, and its children are then attached. The
 * class steps end by placing the node by its layout name, so the design size is read before the
 * walk begins. The root layer, the design size and the files recorded for the current widget are
 * members shared by these steps. Failure gives null and a log line, and for a layout read from a
 * file also an alert.
 */
#include "ui/layout/LayoutReader.h"

#include <rapidjson/error/en.h>

#include <type_traits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "protocol/CFrameManager.h"
#include "protocol/ProtocolConstants.h"
#include "ui/ext/ControlSliderEx.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/ext/LabelBMFontEx.h"
#include "ui/ext/LayerEx.h"
#include "ui/ext/LayerGradientEx.h"
#include "ui/ext/Scale9SpriteEx.h"
#include "ui/ext/ScrollViewEx.h"
#include "ui/ext/SpriteSafe.h"
#include "ui/layout/JsonOptions.h"
#include "ui/layout/LayoutName.h"
#include "ui/layout/ParseLayerBase.h"
#include "ui/layout/ScreenFitSource.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteEditBox.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

using layout::Key;
using layout::Options;
using layout::readFloat;
using layout::readObject;

namespace {

const char* const kButtonFont = "Arial-BoldMT";
const char* const kEditBoxBackground = "LayerCommon/edit_zero.png";
constexpr int kDefaultMaxLength = 33;
// Stands where the file path would be in log messages when the layout was handed over as text.
constexpr const char* kTextSource = "(text)";
// The alert's text before the file's name.
constexpr const char* kUnreadableLayout = "无法读取界面文件 ";

// Keeps the low eight bits, so a number outside 0 to 255 wraps and is not clamped: 300 gives 44
// and -1 gives 255.
uint8_t channel(const Options& options, Key key, int fallback) {
    return static_cast<uint8_t>(options.readInt(key, fallback) & 0xFF);
}

// The fallback applies to each channel by itself: with a fallback of 255, a file that gives only
// the first channel as 10 yields (10, 255, 255).
eng::Color3B readColor(const Options& options, Key r, Key g, Key b, int fallback) {
    return eng::Color3B{channel(options, r, fallback), channel(options, g, fallback),
                        channel(options, b, fallback)};
}

// Text colour channels count only when present and not false.
uint8_t captionChannel(const Options& options, Key key) {
    // The inner 255 covers an item that is present but is not a number.
    return options.isTrue(key) ? channel(options, key, 255) : 255;
}

// The range is checked before the cast, so a number from the file outside 0 to 2 cannot become an
// enum value without a name; 3 or -1 gives LEFT.
eng::TextHAlignment horizontalAlignment(int value) {
    return value >= 0 && value <= 2 ? static_cast<eng::TextHAlignment>(value) : eng::TextHAlignment::LEFT;
}

// The same check as for the horizontal case, with TOP as the result for 3 or -1.
eng::TextVAlignment verticalAlignment(int value) {
    return value >= 0 && value <= 2 ? static_cast<eng::TextVAlignment>(value) : eng::TextVAlignment::TOP;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The three keys of a widget object, found in one pass; of repeated keys the
// first counts, and one of the wrong type reads as absent.
struct WidgetParts {
    // A view into the parsed document, as are the two pointers below, so the parts must not
    // outlive it.
    std::string_view className;
    const LayoutReader::JsonValue* options = nullptr;
    const LayoutReader::JsonValue* children = nullptr;
};

// A widget that is not an object gives empty parts; the empty class name then matches no builder
// and no node is made.
WidgetParts partsOf(const LayoutReader::JsonValue& widget) {
    if (!widget.IsObject()) return {};
    const LayoutReader::JsonValue *className = nullptr, *options = nullptr, *children = nullptr;
    for (const auto& member : widget.GetObject()) {
        // Built with the stored length, so the name is compared whole and is not scanned for its
        // end.
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        const LayoutReader::JsonValue** part = name == "classname"  ? &className
                                               : name == "options"  ? &options
                                               : name == "children" ? &children
                                                                    : nullptr;
        // Only an empty slot is filled, which is how the first of repeated keys wins. Types are
        // checked after the loop, so a first "options" of the wrong type hides a valid one further
        // on.
        if (part && !*part) *part = &member.value;
    }
    WidgetParts parts;
    if (className && className->IsString())
        parts.className = std::string_view(className->GetString(), className->GetStringLength());
    if (options && options->IsObject()) parts.options = options;
    if (children && children->IsArray()) parts.children = children;
    return parts;
}

}  // namespace

// With maxLengthEnable absent or false the result is still a limit, 33. With it on, a maxLength of
// 10 gives 10 and a missing one gives 33 again.
int layoutMaxLength(const Options& options) {
    return options.isTrue(Key::maxLengthEnable) ? options.readInt(Key::maxLength, kDefaultMaxLength)
                                                : kDefaultMaxLength;
}

// ---- Files and documents ----

bool LayoutReader::readDocument(const std::string& text, const std::string& source,
                                rapidjson::Document& document) {
    // Iterative parsing: nesting depth costs heap, not stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // After a failed parse the document holds no layout to read, so callers have to stop on false.
    if (document.HasParseError()) {
        eng::Log::error("layout %s: JSON error at %zu: %s", source.c_str(), document.GetErrorOffset(),
                        rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    return true;
}

// Reads a layout that is already in memory. A failure shows as null and a log line; the alert
// belongs to the file reads.
eng::Node* LayoutReader::parseLayerWithJsonText(const std::string& text, ParseLayerBase* target) {
    return readLayout(text, kTextSource, target);
}

eng::Node* LayoutReader::readLayout(const std::string& text, const std::string& source,
                                    ParseLayerBase* target) {
    // Runs ahead of the parse, so the hook is called even when the text turns out to be
    // unreadable.
    onReadStart(target != nullptr);
    // Replaces the root layer of the previous read. Null makes buildRootPanel create a layer when
    // it meets the root panel.
    rootLayer_ = target;
    rapidjson::Document document;
    if (!readDocument(text, source, document)) return nullptr;
    // Read before the walk because layers are sized and nodes are placed with these values while
    // the tree is being built. A missing one counts as 0.
    designWidth_ = readFloat(&document, "designWidth", 0);
    designHeight_ = readFloat(&document, "designHeight", 0);
    const JsonValue* tree = readObject(&document, "widgetTree");
    if (!tree) {
        eng::Log::error("layout %s: no widgetTree", source.c_str());
        return nullptr;
    }
    // Depth 0 marks the root, which is treated apart in buildPanel and in the reporting of
    // widgets.
    eng::Node* root = parseLayerWithNodeJson(*tree, 0, std::string());
    // The document is local to this function, so the hook gets it while it still exists and must
    // keep no pointers into it. It is called even when the root came out null.
    onDocumentParsed(document);
    return root;
}

// With no target, a plain root panel gets a layer made by the reader.
eng::Node* LayoutReader::parseLayerWithJsonFile(const std::string& path) {
    return readLayoutFile(path, nullptr);
}

// The result is not handed back, so a caller learns of a failure only through the log and the
// alert.
void LayoutReader::parseLayerWithJsonFileAddTarget(const std::string& path, ParseLayerBase* layer) {
    readLayoutFile(path, layer);
}

// A screen without its layout would show nothing to press: the player is told.
eng::Node* LayoutReader::readLayoutFile(const std::string& path, ParseLayerBase* target) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    eng::Node* root = nullptr;
    if (files.isFileExist(path)) {
        root = readLayout(files.getStringFromFile(path), path, target);
    } else {
        // A read that finds no file still leaves nothing of the last one.
        onReadStart(target != nullptr);
        rootLayer_ = target;
        eng::Log::error("layout %s: no such file", path.c_str());
    }
    // Covers the ways to end without a root: no file, a JSON error, no widgetTree, or a root
    // widget for which no node was made.
    if (!root) alertUnreadable(path);
    return root;
}

// Raised at the next frame: the screen being built is the root layer by then, and
// an alert put on the layer it replaces would go with that layer.
void LayoutReader::alertUnreadable(const std::string& path) {
    // Built here and captured by value, because the caller's path may be gone when the function
    // runs at the later frame.
    const std::string text = kUnreadableLayout + path;
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([text] {
        GetFrameManager()->setAlertSystem(text.c_str(), nullptr, nullptr, kAlertTypeOk, 0,
                                          CFrameManager::kTopmostOverlayTag);
    });
}

// ---- The recursive step ----

eng::Node* LayoutReader::parseLayerWithNodeJson(const JsonValue& widget, int depth,
                                                const std::string& parentName) {
    // Limits the recursion of this function, which the iterative parse does not do. A widget at
    // exactly kMaxDepth is still built; one level further down, the widget is dropped with
    // everything below it.
    if (depth > kMaxDepth) {
        eng::Log::error("layout: widgets nested deeper than %d dropped", kMaxDepth);
        return nullptr;
    }
    const WidgetParts parts = partsOf(widget);
    const Options options(parts.options);
    std::string name = options.readString(Key::name);
    // Cleared for each widget, so that one without pictures does not report the files of the
    // widget before it.
    files_ = RecordedFiles();
    std::string kindText;
    eng::Node* node = buildNode(parts.className, classifyWidgetKind(name), options, depth, kindText);
    if (!node) return nullptr;  // children of a widget without a node are skipped
    // The root is not reported. For the others the report goes out before their children are read,
    // so a parent is always announced ahead of them. The recorded files have to be moved out here,
    // since the recursion below clears and refills the same member. The name is copied, not moved,
    // because the children still need it.
    if (depth > 0)
        onWidgetMade(ParseLayerMap{name, node, parentName, std::move(files_.normal),
                                   std::move(files_.pressed), std::move(files_.disabled),
                                   std::move(files_.scale9), std::move(kindText)});
    if (const JsonValue* children = parts.children) {
        // Widgets directly under the root panel have no parent name.
        const std::string noParent;
        // With `ok` inside `box` inside the root, `box` is reported with an empty parent name and
        // `ok` with the parent "box". The reference avoids a copy, and both strings live until the
        // loop ends.
        const std::string& childParent = depth == 0 ? noParent : name;
        for (const JsonValue& child : children->GetArray()) {
            if (!child.IsObject()) continue;
            // A child that gave no node is left out, and the reading goes on with its next
            // sibling.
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
    // The lambdas passed in hold references to the caller's options, which works because they are
    // run here at once and are not stored.
    if (node) steps(node);
    return node;
}

}  // namespace

// The button, text button and toggle builders create the same widget with the same priority; what
// sets them apart is the property step they run.
eng::Node* LayoutReader::buildButton(const Options& options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForButton(b, options); });
}

eng::Node* LayoutReader::buildTextButton(const Options& options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForTextButton(b, options); });
}

eng::Node* LayoutReader::buildToggle(const Options& options) {
    return made(CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority),
                [&](CSpriteButton* b) { setPropertyForMenuToggle(b, options); });
}

eng::Node* LayoutReader::buildLabel(const Options& options) {
    return made(CSpriteLabel::create(), [&](CSpriteLabel* l) { setPropertyForLabel(l, options); });
}

eng::Node* LayoutReader::buildAtlasLabel(const Options& options) {
    return made(LabelAtlasEx::createEx(),
                [&](LabelAtlasEx* l) { setPropsForLabelAtlasFromJsonDictionary(l, options); });
}

eng::Node* LayoutReader::buildBitmapLabel(const Options& options) {
    return made(LabelBMFontEx::labelBMFontcreateEx(),
                [&](LabelBMFontEx* l) { setPropsForLabelBMFontFromJsonDictionary(l, options); });
}

eng::Node* LayoutReader::buildScrollView(const Options& options) {
    return made(ScrollViewEx::scrollViewEx(), [&](ScrollViewEx* v) { setPropertyForScrollView(v, options); });
}

eng::Node* LayoutReader::buildEditBox(const Options& options) {
    return made(CSpriteEditBox::spriteEditBox(),
                [&](CSpriteEditBox* b) { setPropertyForEditBox(b, options); });
}

eng::Node* LayoutReader::buildSlider(const Options& options) {
    return made(ControlSliderEx::controlSliderEx(),
                [&](ControlSliderEx* s) { setPropertyForControlSlider(s, options); });
}

// An image view becomes either a scale-9 sprite or a plain image, depending on the kind. The kind
// text is filled in before creation, but counts only if a node results, since nothing is reported
// without one.
eng::Node* LayoutReader::buildImage(WidgetKind kind, const Options& options, std::string& kindText) {
    if (kind == WidgetKind::Scale9) {
        kindText = "ImageView1";
        return made(Scale9SpriteEx::scale9SpriteEx(),
                    [&](Scale9SpriteEx* n) { setPropertyForScale9Sprite(n, options); });
    }
    // Other kinds make no image here, and without a node the widget's children are skipped as
    // well.
    if (kind != WidgetKind::None) return nullptr;
    kindText = "ImageView-1";
    return made(CSpriteImage::create(), [&](CSpriteImage* i) { setPropertyForImageView(i, options); });
}

// Picks the builder by class name. ImageView and Panel are handled ahead of the table because
// their builders also need the kind, and the panel the depth, which the table's common signature
// does not carry. An unknown or empty class name gives null.
eng::Node* LayoutReader::buildNode(std::string_view className, WidgetKind kind, const Options& options,
                                   int depth, std::string& kindText) {
    using Build = eng::Node* (LayoutReader::*)(const Options&);
    struct Entry {
        std::string_view className;
        Build build;
        bool extendedOnly;
        bool listed;  // the kind text is the class name
    };
    // Static, so the table is set up once and not for each widget. The names are views of string
    // literals and stay valid.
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
    if (className == "ImageView") return buildImage(kind, options, kindText);
    if (className == "Panel") return buildPanel(kind, options, depth, kindText);
    for (const Entry& entry : kClasses) {
        if (className != entry.className) continue;
        // CheckBox, LabelAtlas and LabelBMFont exist only in the Extended flavour. In any other,
        // such a widget gives no node and its children go with it.
        if (entry.extendedOnly && flavour_ != Flavour::Extended) return nullptr;
        // For classes that are not listed the kind text stays empty, though the widget is still
        // reported.
        if (entry.listed) kindText = std::string(className);
        return (this->*entry.build)(options);
    }
    return nullptr;
}

// The kind decides between a plain layer, a gradient and a LayerEx. The kind text carries the
// kind's number after "Panel".
eng::Node* LayoutReader::buildPanel(WidgetKind kind, const Options& options, int depth,
                                    std::string& kindText) {
    kindText = "Panel" + std::to_string(widgetKindNumber(kind));
    switch (kind) {
        case WidgetKind::None:
            // Only a plain panel at depth 0 stands for the root layer; a plain panel further down
            // gets a layer of its own from makeScreenLayer.
            if (depth == 0) return buildRootPanel(options);
            return made(makeScreenLayer(), [&](ParseLayerBase* l) { setPropertyForLayer(l, options); });
        case WidgetKind::Gradient:
            return made(LayerGradientEx::create(),
                        [&](LayerGradientEx* l) { setPropertyForLayerGradient(l, options); });
        case WidgetKind::LayerEx:
            return made(LayerEx::layerEx(true, true), [&](LayerEx* l) { setPropertyForLayerEx(l, options); });
        default:
            return nullptr;
    }
}

// The root panel's options apply only to a layer made here. A target given by the caller keeps its
// own size, position and name, and receives just the design size.
eng::Node* LayoutReader::buildRootPanel(const Options& options) {
    ParseLayerBase* layer = rootLayer_;
    if (!layer) {
        layer = makeScreenLayer();
        if (!layer) return nullptr;
        // Has to be set before the children are built, because buttons among them pass this
        // pointer to their touch handlers.
        rootLayer_ = layer;
        setPropertyForLayer(layer, options);
    }
    layer->designWidth = designWidth_;
    layer->designHeight = designHeight_;
    return layer;
}

// ---- Shared steps ----

void LayoutReader::setPropertyForCNode(eng::Node* node, const Options& options) {
    // Size, tag, anchor, position, scale, rotation and order are written even when their keys are
    // missing, so whatever the node had before is replaced by the defaults. A step that needs
    // another value for one of them must set it after this call.
    node->setContentSize(eng::Size(options.readFloat(Key::width, 0), options.readFloat(Key::height, 0)));
    node->setTag(options.readInt(Key::tag, 0));
    node->setAnchorPoint(
        eng::Vec2(options.readFloat(Key::anchorPointX, 0.5f), options.readFloat(Key::anchorPointY, 0.5f)));
    node->setPosition(options.readFloat(Key::x, 0), options.readFloat(Key::y, 0));
    node->setScaleX(options.readFloat(Key::scaleX, 1));
    node->setScaleY(options.readFloat(Key::scaleY, 1));
    node->setRotation(options.readFloat(Key::rotation, 0));
    // Written only when the key is there; otherwise the node keeps the visibility it has.
    if (options.has(Key::visible)) node->setVisible(options.isTrue(Key::visible));
    node->setZOrder(options.readInt(Key::ZOrder, 0));
}

void LayoutReader::setPropertyForSprite(eng::Node* node, const Options& options) {
    int opacity = options.readInt(Key::opacity, 1);
    // An opacity of 0 is not written, so the node then keeps the one it has.
    if (opacity != 0) node->setOpacity(static_cast<uint8_t>(opacity & 0xFF));
    node->setColor(readColor(options, Key::colorR, Key::colorG, Key::colorB, 255));
}

void LayoutReader::setPropertyForSprite(eng::Sprite* sprite, const Options& options) {
    // The cast selects the overload for plain nodes. Without it the call would resolve to this
    // very function and recurse without end.
    setPropertyForSprite(static_cast<eng::Node*>(sprite), options);
    sprite->setFlipX(options.readInt(Key::flipX, 0) != 0);
    sprite->setFlipY(options.readInt(Key::flipY, 0) != 0);
}

// Has to run before the widget is placed, since the placement reads the name back from the widget.
void LayoutReader::setPropertyForUIJsonData(CSpriteInterface* widget, const Options& options) {
    widget->setJsonName(options.readString(Key::name));
}

void LayoutReader::setPropertyForUIJsonData(CSpriteUIJsonData* named, const Options& options) {
    named->setJsonName(options.readString(Key::name));
}

// For nodes whose type is known only at run time: the name and the scale-9 test both come from
// dynamic casts. A node without a layout name is left where it is.
void LayoutReader::setAutoPositionWithNode(eng::Node* node) {
    if (const std::string* name = layoutNameOf(node))
        placeByLayoutName(node, *name, dynamic_cast<eng::Scale9Sprite*>(node) != nullptr);
}

// The counterpart for the class steps, where the widget's type is known: the name is read directly
// and the scale-9 test is settled at compile time.
template <typename Widget>
void LayoutReader::place(Widget* widget) {
    placeByLayoutName(widget, widget->getJsonName(), std::is_base_of_v<eng::Scale9Sprite, Widget>);
}

// Works on a copy of the node's geometry and writes back only what placeByName changed, so no
// setter runs for an unchanged value. It starts from the node's current geometry, not from the
// numbers in the file, so a second call builds on the result of the first.
void LayoutReader::placeByLayoutName(eng::Node* node, const std::string& name, bool isScale9) {
    PlacementGeometry g{node->getPosition(), node->getAnchorPoint(), node->getContentSize(),
                        node->getScaleX(), node->getScaleY()};
    const PlacementGeometry before = g;
    PlacementFlavour flavour =
        flavour_ == Flavour::Extended ? PlacementFlavour::Extended : PlacementFlavour::Classic;
    // On false the copy is thrown away and the node stays untouched.
    if (!placeByName(name, g, currentScreenFit(), eng::Size(designWidth_, designHeight_), isScale9, flavour))
        return;
    if (!(g.position == before.position)) node->setPosition(g.position);
    if (g.scaleX != before.scaleX) node->setScaleX(g.scaleX);
    if (g.scaleY != before.scaleY) node->setScaleY(g.scaleY);
    if (!(g.contentSize == before.contentSize)) node->setContentSize(g.contentSize);
}

// Gives a sprite or null, and callers have to cope with null. The Classic flavour leaves the whole
// search to CreateSpriteSafe; otherwise only the texture cache is asked, and the picture never
// counts as coming from a frame. `fromFrame` is written without a check, so it must not be null.
eng::Sprite* LayoutReader::loadPicture(const std::string& path, bool* fromFrame) {
    if (flavour_ == Flavour::Classic) return CreateSpriteSafe(path, fromFrame);
    *fromFrame = false;
    if (!eng::TextureCache::getInstance().hasPicture(path)) {
        // An empty path just means that the widget names no picture, so it is not logged as an
        // error.
        if (!path.empty()) eng::Log::error("layout: no picture file %s", path.c_str());
        return nullptr;
    }
    return eng::Sprite::create(path);
}

// The handlers capture the layer and not the reader, so a touch does not need the reader to exist
// any more. They hold a plain pointer, which does not keep the layer alive: the layer has to be
// set before this call and must last as long as the button can be touched.
void LayoutReader::relayButton(CSpriteButton* button) {
    // Handlers holding only the layer fit inside std::function: no heap block per handler.
    ParseLayerBase* root = rootLayer_;
    button->setTouchBeganTarget(root, [root](eng::Node* node) { root->ccParseLayerButtonBegan(node); });
    button->setTouchMovedTarget(root, [root](eng::Node* node) { root->ccParseLayerButtonMoved(node); });
    button->setTouchEndedTarget(root, [root](eng::Node* node) { root->ccParseLayerButtonEnded(node); });
}

// ---- Class steps ----

void LayoutReader::setPropertyForImageView(CSpriteImage* image, const Options& options) {
    setPropertyForCNode(image, options);
    setPropertyForUIJsonData(image, options);
    const JsonValue* file = options.readObject(Key::fileNameData);
    int resourceType = layout::readInt(file, "resourceType", 0);
    std::string path = layout::readString(file, "path");
    // Type 0 needs a path, type 1 is passed on even with an empty one, and other types load
    // nothing. Without fileNameData the type reads as 0 and the path as empty, so the image gets
    // no picture.
    if ((resourceType == 0 && !path.empty()) || resourceType == 1) {
        image->setSpriteImageWithFile(path);
        files_.normal = path;
    }
    setPropertyForSprite(image, options);
    place(image);
}

void LayoutReader::setPropertyForScale9Sprite(Scale9SpriteEx* sprite, const Options& options) {
    std::string path = options.readPath(Key::fileNameData);
    bool fromFrame = false;
    // The sprite loaded here serves for its size and as proof that the path can be loaded; the
    // node itself is set up from the path.
    eng::Sprite* picture = loadPicture(path, &fromFrame);
    eng::Size size = picture ? picture->getContentSize() : eng::Size();
    // By default the stretchable part is one unit square starting at the middle of the picture: 40
    // by 20 gives (20, 10, 1, 1). These defaults are why the picture is loaded before the insets
    // are read.
    eng::Rect insets(options.readFloat(Key::capInsetsX, size.width / 2),
                     options.readFloat(Key::capInsetsY, size.height / 2),
                     options.readFloat(Key::capInsetsWidth, 1), options.readFloat(Key::capInsetsHeight, 1));
    sprite->setCapInsets(insets);
    if (picture) sprite->initFromPicture(path, fromFrame, insets);
    sprite->setContentSize(
        eng::Size(options.readFloat(Key::scale9Width, 1), options.readFloat(Key::scale9Height, 1)));
    setPropertyForCNode(sprite, options);
    setPropertyForUIJsonData(sprite, options);
    place(sprite);
}

void LayoutReader::setPropertyForLabel(CSpriteLabel* label, const Options& options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    // The size before the text, so that the text is laid out once (the label starts empty).
    label->setFontSize(options.readFloat(Key::fontSize, 40));
    label->setString(options.readString(Key::text, "default"), 50, Ellipsis_None);
    // The Extended flavour replaces what the node step set: position falls back to 1 instead of 0,
    // and the text area, 200 by 200 unless given, becomes the content size in place of width and
    // height.
    if (flavour_ == Flavour::Extended) {
        label->setAnchorPoint(eng::Vec2(options.readFloat(Key::anchorPointX, 0.5f),
                                        options.readFloat(Key::anchorPointY, 0.5f)));
        label->setPosition(options.readFloat(Key::x, 1), options.readFloat(Key::y, 1));
        eng::Size area(options.readFloat(Key::areaWidth, 200), options.readFloat(Key::areaHeight, 200));
        label->setDimensions(area);
        label->setContentSize(area);
        label->setHorizontalAlignment(horizontalAlignment(options.readInt(Key::hAlignment, 0)));
        label->setVerticalAlignment(verticalAlignment(options.readInt(Key::vAlignment, 0)));
    }
    const std::string& name = label->getJsonName();
    // Name tests by substring, so "myScoreTail" passes both this one and the next.
    if (contains(name, "Score")) label->setScore(0, 0, Ellipsis_Score);
    // Uses the content width as the limit, so it must come after the size has been settled above.
    // A width of 120.7 gives a limit of 120.
    if (contains(name, "Tail"))
        label->setEllipsis(layout::truncToInt(label->getContentSize().width), Ellipsis_Back);
    // A label already in that font keeps the layout it has.
    if (label->getFontName() != kButtonFont) label->setFontName(kButtonFont);
    setPropertyForSprite(label, options);
    place(label);
}

void LayoutReader::setPropertyForButton(CSpriteButton* button, const Options& options) {
    setPropertyForSprite(button, options);
    // The tag doubles as the touch priority; it is set as the node's tag too, in the steps run
    // below.
    button->setTouchProiorty(options.readInt(Key::tag, 0), true);
    if (flavour_ == Flavour::Extended) button->setFlipX(options.isTrue(Key::flipX));
    setPropertyForTextButton(button, options);  // relays the touches to the root layer too
}

// Also the second half of setPropertyForButton, so a change here affects both button classes.
void LayoutReader::setPropertyForTextButton(CSpriteButton* button, const Options& options) {
    setPropertyForUIJsonData(button, options);
    setPropertyForCNode(button, options);
    std::string text = options.readString(Key::text);
    // Without a text no caption is made, and the text colour keys are not looked at.
    if (!text.empty()) {
        button->setButtonLabel(text, kButtonFont, options.readFloat(Key::fontSize, 40));
        button->setColorNormal(eng::Color3B{captionChannel(options, Key::textColorR),
                                            captionChannel(options, Key::textColorG),
                                            captionChannel(options, Key::textColorB)});
    }
    files_ = RecordedFiles();
    bool found = false;
    std::string normal = options.readPath(Key::normalData, &found);
    if (found) {
        button->setSpriteButtonWithFileStatus1(normal);
        files_.normal = normal;
    }
    // Has a flag of its own because `found` must go on telling about the normal picture, which the
    // scale-9 branch below uses again.
    bool pressedFound = false;
    std::string pressed = options.readPath(Key::pressedData, &pressedFound);
    if (pressedFound) {
        button->setSpriteButtonWithFileStatus2(pressed, CSpriteButton::Normal);
        files_.pressed = pressed;
    }
    bool disabledFound = false;
    std::string disabled = options.readPath(Key::disabledData, &disabledFound);
    if (disabledFound) {
        button->setSpriteButtonWithFileStatus3(disabled, CSpriteButton::Normal);
        files_.disabled = disabled;
    }
    if (options.isTrue(Key::scale9Enable)) {
        // Missing insets count as 0 here, unlike for the scale-9 sprite, where they default to the
        // middle of the picture.
        eng::Rect insets(options.readFloat(Key::capInsetsX, 0), options.readFloat(Key::capInsetsY, 0),
                         options.readFloat(Key::capInsetsWidth, 0),
                         options.readFloat(Key::capInsetsHeight, 0));
        if (found) {
            button->setScale9File(normal);
            files_.scale9 = normal;
            // The insets belong to the background, so they are set only after setScale9File and
            // only if there is a background.
            if (eng::Scale9Sprite* background = button->getScale9Background())
                background->setCapInsets(insets);
        }
        // Both keys are needed. With just one of them the size from width and height stays.
        if (options.has(Key::scale9Width) && options.has(Key::scale9Height))
            button->setContentSize(
                eng::Size(options.readFloat(Key::scale9Width, 1), options.readFloat(Key::scale9Height, 1)));
    }
    relayButton(button);
    // Comes last because the position, scale and content size it starts from must be final by
    // then.
    place(button);
}

// Unlike for the other buttons, the pictures of a toggle are not recorded, so its report carries
// no file names.
void LayoutReader::setPropertyForMenuToggle(CSpriteButton* button, const Options& options) {
    setPropertyForUIJsonData(button, options);
    setPropertyForCNode(button, options);
    bool found = false;
    std::string background = options.readPath(Key::backGroundBoxData, &found);
    if (found) button->setSpriteButtonWithFileStatus1(background);
    // Reuses the flag, which now tells about the cross alone; the background has been dealt with
    // by this point.
    std::string cross = options.readPath(Key::frontCrossData, &found);
    if (found) button->setSpriteButtonWithToggleFile(cross, 1);
    // Without the key the toggle keeps the state it was created in.
    if (options.has(Key::selectedState)) button->setToggleCutover(options.isTrue(Key::selectedState));
    relayButton(button);
    place(button);
}

// Applies the common node keys by itself, with the same defaults as setPropertyForCNode, so a
// change to those keys or defaults has to be made in both places.
void LayoutReader::setPropertyForEditBox(CSpriteEditBox* box, const Options& options) {
    setPropertyForUIJsonData(box, options);
    eng::Size size(options.readFloat(Key::width, 0), options.readFloat(Key::height, 0));
    box->setSpriteEditBox(kEditBoxBackground, size, std::string());
    box->setContentSize(size);
    box->setTag(options.readInt(Key::tag, 0));
    box->setPosition(options.readFloat(Key::x, 0), options.readFloat(Key::y, 0));
    box->setScaleX(options.readFloat(Key::scaleX, 1));
    box->setScaleY(options.readFloat(Key::scaleY, 1));
    box->setRotation(options.readFloat(Key::rotation, 0));
    box->setAnchorPoint(
        eng::Vec2(options.readFloat(Key::anchorPointX, 0.5f), options.readFloat(Key::anchorPointY, 0.5f)));
    if (options.has(Key::visible)) box->setVisible(options.isTrue(Key::visible));
    box->setZOrder(options.readInt(Key::ZOrder, 0));
    if (options.has(Key::placeHolder)) box->setPlaceHolder(options.readString(Key::placeHolder));
    box->setText(options.readString(Key::text));
    // Read as a whole number, so 23.9 gives 23, whereas labels and button captions keep the
    // fraction.
    if (options.has(Key::fontSize)) box->setFontSize(options.readInt(Key::fontSize, 40));
    // The fallback font is used when the key is there but does not hold text; without the key the
    // box keeps its own font.
    if (options.has(Key::fontName)) box->setFontName(options.readString(Key::fontName, kButtonFont));
    // One positive side is enough: 200 by 0 is passed on, 0 by 0 is not.
    if (size.width > 0 || size.height > 0) box->setSpriteEditContentSize(size);
    // The test is for the key's presence, not its value. Without the key the box keeps its own
    // limit, while an explicit false sets the default of 33.
    if (options.has(Key::maxLengthEnable)) box->setMaxLength(layoutMaxLength(options));
    if (options.has(Key::passwordEnable)) box->setPasswordInput(options.isTrue(Key::passwordEnable));
    box->setFontColor(readColor(options, Key::colorR, Key::colorG, Key::colorB, 255));
    place(box);
}

// Steps shared by the plain layer, LayerEx and the scroll view. As a template it passes the
// layer's own type on to `place`, which needs it to read the name.
template <typename Layer>
void LayoutReader::layerSteps(Layer* layer, const Options& options) {
    layer->setContentSize(eng::Size(designWidth_, designHeight_));
    setPropertyForCNode(layer, options);
    setPropertyForUIJsonData(layer, options);
    place(layer);
}

void LayoutReader::setPropertyForLayer(ParseLayerBase* layer, const Options& options) {
    layerSteps(layer, options);
}

void LayoutReader::setPropertyForLayerEx(LayerEx* layer, const Options& options) {
    layerSteps(layer, options);
    place(layer);
}

void LayoutReader::setPropertyForLayerGradient(LayerGradientEx* layer, const Options& options) {
    setPropertyForCNode(layer, options);
    setPropertyForUIJsonData(layer, options);
    // Kept because initWithColor may give the layer a size of its own. It is put back before the
    // placement, which works from the content size.
    eng::Size size = layer->getContentSize();
    // One opacity serves both ends of the gradient; only the colours differ.
    uint8_t opacity = channel(options, Key::bgColorOpacity, 255);
    eng::Color4B start(readColor(options, Key::bgStartColorR, Key::bgStartColorG, Key::bgStartColorB, 255),
                       opacity);
    eng::Color4B end(readColor(options, Key::bgEndColorR, Key::bgEndColorG, Key::bgEndColorB, 255), opacity);
    layer->initWithColor(start, end,
                         eng::Vec2(options.readFloat(Key::vectorX, 0), options.readFloat(Key::vectorY, 0)));
    layer->setContentSize(size);
    place(layer);
}

void LayoutReader::setPropertyForScrollView(ScrollViewEx* scroll, const Options& options) {
    layerSteps(scroll, options);
    setPropertyForUIJsonData(scroll, options);
    // The inner and the visible size are both in place before the view is scrolled to its top.
    scroll->setInnerSize(
        eng::Size(options.readFloat(Key::innerWidth, 0), options.readFloat(Key::innerHeight, 0)));
    scroll->setViewSize(eng::Size(options.readFloat(Key::width, 0), options.readFloat(Key::height, 0)));
    scroll->setScrollTop();
    scroll->setLayoutDirection(options.readInt(Key::direction, 0));
    place(scroll);
}

void LayoutReader::setPropertyForControlSlider(ControlSliderEx* slider, const Options& options) {
    setPropertyForCNode(slider, options);
    setPropertyForUIJsonData(slider, options);
    bool fromFrame = false;
    // The three loads share one flag because its value is not used here; loadPicture just needs
    // somewhere to write it.
    eng::Sprite* background = loadPicture(options.readPath(Key::barFileNameData), &fromFrame);
    eng::Sprite* progress = loadPicture(options.readPath(Key::progressBarData), &fromFrame);
    eng::Sprite* thumb = loadPicture(options.readPath(Key::ballNormalData), &fromFrame);
    // The engine's slider lays out its pictures on every value change, so a
    // slider whose pictures are missing stays empty and keeps no value.
    if (slider->initWithPictures(background, progress, thumb)) {
        // The percentage is read as a whole number and scaled to a fraction: 50 gives 0.5, 50.9
        // also gives 0.5, and a missing key gives 0.01.
        slider->setValue(static_cast<float>(options.readInt(Key::percent, 1)) / 100.0f);
        slider->setDefaultValue();
    }
    place(slider);
}

// Takes its text from stringValue, where the other labels read the text key; a missing one shows
// the word "default".
void LayoutReader::setPropsForLabelAtlasFromJsonDictionary(LabelAtlasEx* label, const Options& options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    label->setMapFile(options.readString(Key::stringValue, "default"), options.readPath(Key::charMapFileData),
                      options.readFloat(Key::itemWidth, 0), options.readFloat(Key::itemHeight, 0), '0');
    place(label);
}

void LayoutReader::setPropsForLabelBMFontFromJsonDictionary(LabelBMFontEx* label, const Options& options) {
    setPropertyForCNode(label, options);
    setPropertyForUIJsonData(label, options);
    bool found = false;
    std::string font = options.readPath(Key::fileNameData, &found);
    // Set before the string, and only when the file names a font.
    if (found) label->setFntFile(font);
    label->setString(options.readString(Key::text, "default"));
    label->setWidth(options.readFloat(Key::width, 0));
    // Missing channels count as 0 here, so a label without colour keys turns black, where the
    // other widgets fall back to 255.
    label->setColor(readColor(options, Key::colorR, Key::colorG, Key::colorB, 0));
    place(label);
}
