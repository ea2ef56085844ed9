/*
 * Finds the widgets of a layout-built layer by name and applies a change to the one found: a touch
 * handler, a text, a picture, its visibility or its removal. The lookup is findNodeWithName, which
 * runs again on each call, so nothing has to be refreshed when widgets come or go; a name that is
 * missing or belongs to another widget class makes a setter do nothing. Touches can travel in two
 * hops: setAllButtonPriority points the buttons at the layer's ended relay, which hands the
 * touched button to the handler held in the layer's own selector. The design size has to be filled
 * in before setAutoPosition reads it.
 */
#include "ui/layout/ParseLayerBase.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/ScrollView.h"
#include "ui/layout/LayoutName.h"
#include "ui/layout/ScreenFitSource.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteEditBox.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Every descendant, depth first, parent before children.
template <typename Visit>
void walkDescendants(eng::Node* node, const Visit& visit) {
    // Loops over a copy of the child list, so a visit may add or remove children without upsetting
    // the iteration. The copy does not retain the nodes, so a visit must not destroy the child it
    // was given: its subtree is walked next.
    for (eng::Node* child : std::vector<eng::Node*>(node->getChildren())) {
        visit(child);
        walkDescendants(child, visit);
    }
}

}  // namespace

// A scroll view's widgets hang below its container. Handing the container over as the root of the
// next search level means its own name is not tested, so it needs none.
eng::Node* searchRootOf(eng::Node* node) {
    if (auto* scroll = dynamic_cast<eng::ScrollView*>(node)) return scroll->getContainer();
    return node;
}

// Goes down into each named child before trying the next sibling: with children A and "x", where A
// also holds an "x", the one inside A is returned. The root itself is not compared.
eng::Node* findNodeWithName(const eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (eng::Node* child : root->getChildren()) {
        const std::string* childName = layoutNameOf(child);
        // A child without a layout name is passed over together with everything below it.
        if (!childName) continue;
        if (*childName == name) return child;
        if (eng::Node* found = findNodeWithName(searchRootOf(child), name)) return found;
    }
    return nullptr;
}

bool ParseLayerBase::init() {
    if (!Layer::init()) return false;
    initParseLayer();
    return true;
}

void ParseLayerBase::initParseLayer() {
    designWidth = 0;
    designHeight = 0;
}

void ParseLayerBase::setAutoPosition() {
    setPosition(centringOffset(currentScreenFit(), eng::Size(designWidth, designHeight)));
}

eng::Node* ParseLayerBase::getNodeWithName(const std::string& name) const {
    return findNodeWithName(this, name);
}

// Removes the first match; another widget with the same name stays and is found by the next
// search.
void ParseLayerBase::removeNodeWithName(const std::string& name) {
    if (eng::Node* node = getNodeWithName(name)) node->removeFromParent();
}

// The three relays pass on the button and not the layer, so one handler can tell which widget was
// touched.
void ParseLayerBase::ccParseLayerButtonBegan(eng::Node* button) {
    selector().callBegan(button);
}
void ParseLayerBase::ccParseLayerButtonMoved(eng::Node* button) {
    selector().callMoved(button);
}
void ParseLayerBase::ccParseLayerButtonEnded(eng::Node* button) {
    selector().callEnded(button);
}

// The cast gives null both for no match and for a widget that is not a button, so callers need a
// single check.
CSpriteButton* ParseLayerBase::buttonNamed(const std::string& name) const {
    return dynamic_cast<CSpriteButton*>(getNodeWithName(name));
}

namespace {

// Takes the phase as an int because Phase is private to ParseLayerBase and cannot be named here.
// The numbers follow the enum's order: 0 began, 1 moved, anything else ended. Reordering Phase
// would swap the handlers.
void setPhaseHandler(CSpriteButton* button, int phase, void* target, SpriteHandler handler) {
    if (phase == 0)
        button->setTouchBeganTarget(target, std::move(handler));
    else if (phase == 1)
        button->setTouchMovedTarget(target, std::move(handler));
    else
        button->setTouchEndedTarget(target, std::move(handler));
}

}  // namespace

void ParseLayerBase::setButtonEvent(Phase phase, const std::string& name, void* target, SpriteHandler handler,
                                    int priority) {
    CSpriteButton* button = buttonNamed(name);
    if (!button) return;
    // A button has one priority for all its phases, so the latest call decides it, even when an
    // earlier one set another phase.
    button->setTouchProiorty(priority, true);
    setPhaseHandler(button, static_cast<int>(phase), target, std::move(handler));
}

void ParseLayerBase::setButtonTouchBeganEvent(const std::string& name, void* target, SpriteHandler handler,
                                              int priority) {
    setButtonEvent(Phase::Began, name, target, std::move(handler), priority);
}

void ParseLayerBase::setButtonTouchMovedEvent(const std::string& name, void* target, SpriteHandler handler,
                                              int priority) {
    setButtonEvent(Phase::Moved, name, target, std::move(handler), priority);
}

void ParseLayerBase::setButtonTouchEndedEvent(const std::string& name, void* target, SpriteHandler handler,
                                              int priority) {
    setButtonEvent(Phase::Ended, name, target, std::move(handler), priority);
}

// Walks every descendant, named or not, so it also reaches buttons that a search by name would
// skip. The handler is taken by reference and copied for each button, since moving it would leave
// the second button with an empty one.
void ParseLayerBase::setAllButtonEvent(Phase phase, void* target, const SpriteHandler& handler,
                                       int priority) {
    walkDescendants(this, [&](eng::Node* node) {
        auto* button = dynamic_cast<CSpriteButton*>(node);
        if (!button) return;
        setPhaseHandler(button, static_cast<int>(phase), target, handler);
        // For the ended phase a smaller tag wins: tag -130 with priority -128 gives -130, while
        // tag 5 gives -128.
        int buttonPriority = phase == Phase::Ended ? std::min(button->getTag(), priority) : priority;
        button->setTouchProiorty(buttonPriority, true);
    });
}

void ParseLayerBase::setAllButtonTouchBeganEvent(void* target, SpriteHandler handler, int priority) {
    setAllButtonEvent(Phase::Began, target, handler, priority);
}

void ParseLayerBase::setAllButtonTouchMovedEvent(void* target, SpriteHandler handler, int priority) {
    setAllButtonEvent(Phase::Moved, target, handler, priority);
}

void ParseLayerBase::setAllButtonTouchEndedEvent(void* target, SpriteHandler handler, int priority) {
    setAllButtonEvent(Phase::Ended, target, handler, priority);
}

void ParseLayerBase::setAllButtonPriority(int priority) {
    setAllButtonTouchEndedEvent(this, spriteHandler(this, &ParseLayerBase::ccParseLayerButtonEnded),
                                priority);
}

// The button also switches to `state` after the change, so passing the disabled state disables it.
void ParseLayerBase::setButtonImageWithType(const std::string& name, eng::Texture2D* texture,
                                            const eng::Rect& rect, int state) {
    if (CSpriteButton* button = buttonNamed(name))
        button->setSpriteButtonWithTextureRect(texture, rect, state);
}

void ParseLayerBase::setBoxEditEvent(Phase phase, const std::string& name, void* target,
                                     SpriteHandler handler, int priority) {
    auto* box = dynamic_cast<CSpriteEditBox*>(getNodeWithName(name));
    if (!box) return;
    // Without both a target and a handler the box keeps the handler it had, but the priority below
    // still applies. This allows a call that changes the priority alone.
    if (target && handler) {
        if (phase == Phase::Began)
            box->selector().setSelectorBegan(target, std::move(handler));
        else if (phase == Phase::Moved)
            box->selector().setSelectorMoved(target, std::move(handler));
        else
            box->selector().setSelectorEnded(target, std::move(handler));
    }
    box->setTouchPriority(priority);
}

void ParseLayerBase::setBoxEditTouchBeganEvent(const std::string& name, void* target, SpriteHandler handler,
                                               int priority) {
    setBoxEditEvent(Phase::Began, name, target, std::move(handler), priority);
}

void ParseLayerBase::setBoxEditTouchMovedEvent(const std::string& name, void* target, SpriteHandler handler,
                                               int priority) {
    setBoxEditEvent(Phase::Moved, name, target, std::move(handler), priority);
}

void ParseLayerBase::setBoxEditTouchEndedEvent(const std::string& name, void* target, SpriteHandler handler,
                                               int priority) {
    setBoxEditEvent(Phase::Ended, name, target, std::move(handler), priority);
}

void ParseLayerBase::setBoxEditWithText(const std::string& name, const std::string& text,
                                        const std::string& placeholder) {
    auto* box = dynamic_cast<CSpriteEditBox*>(getNodeWithName(name));
    if (!box) return;
    box->setText(text);
    box->setPlaceHolder(placeholder);
}

void ParseLayerBase::setLabelStringEvent(const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<CSpriteLabel*>(getNodeWithName(name)))
        label->setString(text, 50, Ellipsis_None);
}

void ParseLayerBase::setLabelStringWithNumber(const std::string& name, int value) {
    // The longest 32-bit value, "-2147483648", takes 11 characters and the terminator, which fits
    // in 16.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    setLabelStringEvent(name, buffer);
}

void ParseLayerBase::setLabelStringWithScore(const std::string& name, int64_t score, int decimals) {
    if (auto* label = dynamic_cast<CSpriteLabel*>(getNodeWithName(name)))
        label->setScore(score, decimals, Ellipsis_Score);
}

// A missing widget reads as hidden, so false does not prove that the widget exists.
bool ParseLayerBase::getNodeVisible(const std::string& name) const {
    eng::Node* node = getNodeWithName(name);
    return node && node->isVisible();
}

void ParseLayerBase::setNodeVisible(const std::string& name, bool visible) {
    if (eng::Node* node = getNodeWithName(name)) node->setVisible(visible);
}
