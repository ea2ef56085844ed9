/*
 * Keeps the document and the widget list of the latest read, and clones that list into new screen
 * layers. During a read the hooks clear the list, take over the document and collect the entries.
 * createNewLayer then walks the list in order: cloneWidget copies one node, and the copy is
 * attached to an already cloned parent or to the layer. The template's nodes are read at that
 * moment, so they must still exist.
 */
#include "ui/layout/CParseJson.h"

#include "engine/base/ResetRegistry.h"
#include "ui/ext/LabelBMFontEx.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteImage.h"

namespace {

// Returns a reference to the pointer itself, so that shareParseJson and destroyInstance can both
// reassign it.
CParseJson*& instance() {
    static CParseJson* reader = nullptr;
    return reader;
}

// The geometry every clone takes from its template node.
void copyGeometry(const eng::Node& from, eng::Node& to) {
    to.setContentSize(from.getContentSize());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setPosition(from.getPosition());
    to.setScaleX(from.getScaleX());
    to.setScaleY(from.getScaleY());
    to.setVisible(from.isVisible());
    to.setZOrder(from.getZOrder());
}

}  // namespace

CParseJson* CParseJson::shareParseJson() {
    if (!instance()) {
        instance() = new CParseJson();
        // Runs on each creation, so a reader made after a reset is registered again.
        eng::ResetRegistry::add(&CParseJson::destroyInstance);
    }
    return instance();
}

void CParseJson::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

CParseJson* GetParseJson() {
    return CParseJson::shareParseJson();
}

void CParseJson::onReadStart(bool appending) {
    // An appending read keeps the earlier entries, so the list then spans several files.
    if (!appending) layerMap_.clear();
}

void CParseJson::onDocumentParsed(rapidjson::Document& document) {
    // Swap takes the parsed tree without copying it and leaves the reader's previous document in
    // the argument.
    document_.Swap(document);
}

// Returns null for a kind not handled here, and createNewLayer then skips the entry.
eng::Node* CParseJson::cloneWidget(const ParseLayerMap& entry, CParseLayer* layer) {
    const eng::Node& source = *entry.node;
    if (entry.kind == "Button") {
        CSpriteButton* button = CSpriteButton::spriteButton(CSpriteButton::kDefaultPriority);
        // The handlers point at the new layer, so touches on a clone reach that screen and not the
        // template's.
        button->setTouchBeganTarget(layer, spriteHandler(layer, &ParseLayerBase::ccParseLayerButtonBegan));
        button->setTouchMovedTarget(layer, spriteHandler(layer, &ParseLayerBase::ccParseLayerButtonMoved));
        button->setTouchEndedTarget(layer, spriteHandler(layer, &ParseLayerBase::ccParseLayerButtonEnded));
        copyGeometry(source, *button);
        // Empty file names are skipped, so a button may have fewer than three pictures.
        if (!entry.normalFile.empty()) button->setSpriteButtonWithFileStatus1(entry.normalFile);
        if (!entry.pressedFile.empty())
            button->setSpriteButtonWithFileStatus2(entry.pressedFile, CSpriteButton::Normal);
        if (!entry.disabledFile.empty())
            button->setSpriteButtonWithFileStatus3(entry.disabledFile, CSpriteButton::Normal);
        return button;
    }
    if (entry.kind == "Label") {
        LabelBMFontEx* label = LabelBMFontEx::labelBMFontcreateEx();
        // A label takes over geometry alone; no text or font is copied here.
        copyGeometry(source, *label);
        return label;
    }
    if (entry.kind == "ImageView-1") {
        CSpriteImage* image = CSpriteImage::create();
        copyGeometry(source, *image);
        // Only image clones receive the source's tag in this function.
        image->setTag(source.getTag());
        if (!entry.normalFile.empty()) image->setSpriteImageWithFile(entry.normalFile);
        return image;
    }
    return nullptr;
}

CParseLayer* CParseJson::createNewLayer(eng::Node* templateLayer, std::vector<ParseLayerMap>& out) {
    CParseLayer* layer = CParseLayer::parseLayer();
    // Without a template the layer keeps its own default geometry, but still gets the design size
    // below.
    if (templateLayer) {
        copyGeometry(*templateLayer, *layer);
        layer->setTag(templateLayer->getTag());
        layer->setRotation(templateLayer->getRotation());
    }
    layer->designWidth = designWidth_;
    layer->designHeight = designHeight_;
    for (const ParseLayerMap& entry : layerMap_) {
        if (!entry.node) continue;
        eng::Node* clone = cloneWidget(entry, layer);
        if (!clone) continue;
        eng::Node* parent = nullptr;
        if (entry.parentName.empty()) {
            parent = layer;
        } else {
            // Searches backwards so that the newest clone of that name wins, since `out` may hold
            // entries from earlier calls. A parent must therefore come before its children in the
            // list. If the parent was not cloned, its children find no entry, unless an older one
            // bears the name.
            for (auto it = out.rbegin(); it != out.rend() && !parent; ++it)
                if (it->name == entry.parentName) parent = it->node;
        }
        // A clone without a parent is dropped and not listed: nothing would keep it
        // alive.
        if (!parent) continue;
        // The parent now holds the clone; the entry added to `out` carries just its name and node.
        parent->addChild(clone);
        ParseLayerMap made;
        made.name = entry.name;
        made.node = clone;
        out.push_back(made);
    }
    return layer;
}
