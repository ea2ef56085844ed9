/*
 * Keeps the tree of nodes and carries life cycle, transforms, colour and drawing through it. A
 * parent holds one reference to each child and keeps its children sorted by z order, which visit
 * relies on to draw in one pass. Enter and exit events run down the tree through the dispatch
 * methods, which keep the running state and call the overridable hooks. Actions and schedules live
 * in the director's managers, keyed by node, and are paused whenever the node is not running.
 * Displayed colour and opacity are cached per node and pushed down to the children on change.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace eng {
namespace {

// One counter serves the nodes of every parent; the first number given out is 1.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Children may add or remove siblings from their hooks; walk a retained copy.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

// Treats 255 as one: 255 leaves the other value unchanged, and 128 by 128 gives 64. The product is
// computed as int, so it does not overflow, and the division rounds down.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // The managers are reached through the director, so a node that outlives it skips this step
    // instead of asking for an instance again.
    if (Director::hasInstance()) {
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
    }
    for (Node* child : children_) {
        // A child that others still hold lives on, and must not keep a pointer to this destroyed
        // parent.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    setRotationX(degrees);
    setRotationY(degrees);
}

void Node::setRotationX(float degrees) {
    rotationX_ = degrees;
}

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing matters when the same object is set again: the release could
    // otherwise drop its last reference.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// ---- hierarchy

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    // A child has to be removed from its old parent first; it is not moved over, and the call
    // leaves both parents as they were.
    if (child->parent_) {
        Log::error("addChild: the node already has a parent");
        return;
    }
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    // The child's cached colours must take in this parent before the enter hooks run. With
    // cascading off, white and 255 leave its own values unchanged.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // A child joining a running parent catches up on the events it missed; otherwise they arrive
    // when the parent itself enters.
    if (running_) {
        child->dispatchEnter();
        if (transitionFinished_) child->dispatchEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child) {
    child->orderOfArrival_ = nextArrival();
    // Finds the place after the last sibling of the same z order, so equals stay in order of
    // arrival: a new 0 among 0, 0, 1 goes to index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

// Exit hooks and cleanup run while the child is still linked to its parent; only then is it
// unlinked and the reference taken by addChild given back.
void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // the exit hooks may drop other references
    if (running_) {
        child->dispatchExitTransitionDidStart();
        child->dispatchExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have changed the list, so the position is looked up only now.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // a hook removed it already
    children_.erase(it);
    child->parent_ = nullptr;
    // With no parent left, the displayed values return to the node's own colour and opacity.
    child->updateDisplayedColor(Color3B::WHITE);
    child->updateDisplayedOpacity(255);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        Log::info("removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The parent's reference is kept and no exit or enter events are sent; the child only changes
    // place, landing behind siblings that already have this z order in the list.
    children_.erase(it);
    child->zOrder_ = zOrder;
    insertChild(child);
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// ---- life cycle

void Node::onEnter() {
    resumeSchedulerAndActions();
}

void Node::onExit() {
    pauseSchedulerAndActions();
}

// Drops the actions and schedules of the whole subtree, not only pausing them as onExit does.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) child->cleanup();
}

void Node::dispatchEnter() {
    if (running_) return;
    // Set before the hook, so a child added inside onEnter is entered by addChild at once; the
    // loop below then reaches it again and the check above turns it away.
    running_ = true;
    onEnter();
    for (auto& child : snapshot(children_)) {
        // An earlier hook may have removed this child or given it to another parent; the copy
        // still lists it.
        if (child->parent_ == this) child->dispatchEnter();
    }
}

void Node::dispatchEnterTransitionDidFinish() {
    transitionFinished_ = true;
    onEnterTransitionDidFinish();
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->dispatchEnterTransitionDidFinish();
    }
}

void Node::dispatchExitTransitionDidStart() {
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->dispatchExitTransitionDidStart();
    }
    onExitTransitionDidStart();
}

void Node::dispatchExit() {
    if (!running_) return;
    // Children exit before their parent, the reverse of entering, and running_ stays true until
    // this node's own hook has returned.
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->dispatchExit();
    }
    onExit();
    running_ = false;
    transitionFinished_ = false;
}

// ---- transforms

AffineTransform Node::getNodeToParentTransform() const {
    // x axis turns by rotationX, y axis by rotationY; clockwise in a y-up space.
    float rx = degreesToRadians(rotationX_);
    float ry = degreesToRadians(rotationY_);
    AffineTransform t;
    // (a, b) is where the x axis goes and (c, d) where the y axis goes. A rotation of 90 at scale
    // 1 gives (0, -1) and (1, 0): x points down, a clockwise turn.
    t.a = std::cos(rx) * scaleX_;
    t.b = -std::sin(rx) * scaleX_;
    t.c = std::sin(ry) * scaleY_;
    t.d = std::cos(ry) * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    // Chosen so that the anchor point lands on origin whatever the scale and rotation. Position
    // (100, 50), size 40 by 20, a centre anchor and scale 2 give (60, 30); with the anchor ignored
    // for position, origin is (120, 60) and the result (80, 40).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied after those below it, up to the root. Nothing is
    // cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers the node's content rectangle only; children
    // reaching beyond it are not counted.
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused; onEnter resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- schedules

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(
        this, priority,
        [this](float dt) {
            // update may remove this node from its parent; the extra reference keeps it alive
            // until the call returns.
            RefPtr<Node> hold(this);
            update(dt);
        },
        !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!callback) return;
    // A callback that removes its node (its last owner) runs to its end on a live node.
    auto held = [this, callback = std::move(callback)](float dt) {
        RefPtr<Node> hold(this);
        callback(dt);
    };
    scheduler()->schedule(this, key, std::move(held), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count and interval of 0 leave a single call after the delay.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// ---- colour and opacity

Color3B Node::parentCascadeColor() const {
    // White is the neutral factor, used when there is no parent or it does not cascade.
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
}

uint8_t Node::parentCascadeOpacity() const {
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : uint8_t{255};
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parentCascadeColor());
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    updateDisplayedOpacity(parentCascadeOpacity());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Always computed from the real colour, never from the last displayed one, so repeated updates
    // lose no precision.
    displayedColor_ = {multiply(realColor_.r, parentColor.r), multiply(realColor_.g, parentColor.g),
                       multiply(realColor_.b, parentColor.b)};
    // Without cascading the children do not depend on this colour, so the walk down stops here.
    if (!cascadeColor_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(realOpacity_, parentOpacity);
    if (!cascadeOpacity_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    // Only the children's factor changes; this node's own displayed colour stays as it is.
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    size_t i = 0;
    // Children with negative z order are drawn behind the node itself. The list is sorted, so the
    // loop can stop at the first other child, and the second loop goes on from the same index.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace eng
