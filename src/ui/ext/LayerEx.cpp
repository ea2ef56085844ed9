/*
 * Runs a popup layer's touches from press to release and decides whether a tap closes it.
 * ccTouchBegan notes whether the press fell in the box, and ccTouchEnded closes the layer only if
 * press and release were both outside. The box is worked out afresh by getRemoveRect at each
 * check, so it may move in between. The layer's own touch callbacks run first, and the remove
 * handler runs before the layer leaves its parent.
 */
#include "ui/ext/LayerEx.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"

LayerEx* LayerEx::layerEx(bool removeOnOutsideTap, bool swallow) {
    auto* layer = new LayerEx();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->removeOnOutsideTap_ = removeOnOutsideTap;
    layer->swallow_ = swallow;
    layer->setTouchMode(eng::TouchMode::OneByOne);
    layer->setTouchPriority(kTouchPriority);
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
}

void LayerEx::setSelectRemove(void* target, SpriteHandler handler) {
    removeTarget_ = target;
    removeHandler_ = std::move(handler);
}

void LayerEx::setLayerColor(const eng::Color3B& color, float alpha) {
    const eng::Size& size = eng::Director::getInstance()->getWinSize();
    // Alpha is meant to lie between 0 and 1, as only the low eight bits are kept: 0.5 gives 127.
    int opacity = static_cast<int>(alpha * 255) & 0xFF;
    eng::LayerColor* shade =
        eng::LayerColor::create(eng::Color4B(color, static_cast<uint8_t>(opacity)), size.width, size.height);
    shade->setAnchorPoint(eng::Vec2());
    shade->setPosition(0, 0);
    addChild(shade, -1, 0);
}

eng::Rect LayerEx::getRemoveRect() {
    // A tag wins over a node given directly and is looked up each time; if no child has it, the
    // last stored rectangle is used.
    if (removeTag_ != kNoRemoveTag) removeNode_ = getChildByTag(removeTag_);
    if (!removeNode_) return removeRect_;
    const eng::Node& box = *removeNode_;
    eng::Size size = box.getContentSize();
    // Lower left corner of the box: position (480, 320), a middle anchor and size 400 x 200 give
    // (280, 220).
    eng::Vec2 corner = box.getPosition() -
                       eng::Vec2(box.getAnchorPoint().x * size.width, box.getAnchorPoint().y * size.height);
    // A box nested deeper has its position in its parent's space, so it is converted by way of
    // world space.
    if (eng::Node* parent = box.getParent(); parent && parent != this)
        corner = convertToNodeSpace(parent->convertToWorldSpace(corner));
    removeRect_ = eng::Rect(corner, size);
    return removeRect_;
}

void LayerEx::ccNotifyRemoveWithSelector() {
    // The target is not passed on, but a null one keeps the handler from being called.
    if (removeTarget_ && removeHandler_) removeHandler_(this);
}

void LayerEx::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                            swallow_);
}

bool LayerEx::ccTouchBegan(eng::Touch* touch) {
    if (!isVisible()) return false;
    // A callback may remove the layer; this reference keeps it alive until the method ends.
    eng::RefPtr<LayerEx> keepAlive(this);
    touchedInside_ = false;
    eng::Vec2 point = convertTouchToNodeSpace(touch);
    selector().touchPoint = point;
    selector().callBegan(this);
    // Checked after the callback, so a box it sets or moves already counts.
    touchedInside_ = getRemoveRect().containsPoint(point);
    return true;
}

void LayerEx::ccTouchMoved(eng::Touch* touch) {
    eng::RefPtr<LayerEx> keepAlive(this);
    selector().touchPoint = convertTouchToNodeSpace(touch);
    selector().callMoved(this);
}

void LayerEx::ccTouchEnded(eng::Touch* touch) {
    eng::RefPtr<LayerEx> keepAlive(this);
    selector().callEnded(this);
    eng::Vec2 point = convertTouchToNodeSpace(touch);
    selector().touchPoint = point;
    if (!removeOnOutsideTap_ || touchedInside_ || getRemoveRect().containsPoint(point)) return;
    ccNotifyRemoveWithSelector();
    removeFromParent();
}

LayerNew* LayerNew::layerNew() {
    auto* layer = new LayerNew();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
