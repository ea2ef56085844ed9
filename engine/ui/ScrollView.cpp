/*
 * Scrolls a container node behind a fixed window by changing the container's position, which is
 * the only record of where the content stands. A drag, a glide after release and a timed animation
 * each write that position and then call onScrolled. A new touch stops the glide and the
 * animation; a release after a drag starts the glide, which animates back if it ends past an edge.
 * initWithViewSize has to run first, because most methods use the container unchecked.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
const char* const kDecelerateKey = "ScrollView.decelerate";
const char* const kAnimateKey = "ScrollView.animate";
}  // namespace

ScrollView* ScrollView::create() {
    return create(Size(kDefaultViewSide, kDefaultViewSide));
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    return initWithViewSize(Size(kDefaultViewSide, kDefaultViewSide));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    Layer::init();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2());
    setTouchMode(TouchMode::OneByOne);
    // setContainer already calls the virtual onScrolled, so an override has to cope with a view
    // size that is not set yet.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() = default;

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container_) Node::removeChild(container_.get(), true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2());
    Node::addChild(container_.get(), 0, kInvalidTag);
    setContentOffset(Vec2());
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The base call is explicit because this class's own setContentSize resizes the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_->getContentSize();
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child == container_.get() || !container_) {
        Node::addChild(child, zOrder, tag);
    } else {
        container_->addChild(child, zOrder, tag);
    }
}

// The scaled content size counts: content 500 wide in a view of 200 gives -300 at scale 1 and -800
// at scale 2.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2();
}

// With content 120 high in a view of 200, low is 80 and high is 0, so each input ends as 80.
Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // A container smaller than the view has low above high; the low side wins,
    // which keeps its top against the view's top.
    return Vec2(std::max(std::min(offset.x, high.x), low.x), std::max(std::min(offset.y, high.y), low.y));
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // A bounceable view keeps an offset past its edges, which is what lets a drag pull the content
    // beyond them.
    if (!bounceable_) offset = clampedOffset(offset);
    container_->setPosition(offset);
    onScrolled();
}

// Replaces any motion under way and starts from wherever the content stands now. A duration of
// zero or less jumps at once, which also keeps the division in animateStep valid.
void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopMotion();
    if (duration <= 0) {
        setContentOffset(offset);
        return;
    }
    animating_ = true;
    animationFrom_ = getContentOffset();
    animationTo_ = offset;
    animationTime_ = 0;
    animationDuration_ = duration;
    schedule([this](float dt) { animateStep(dt); }, kAnimateKey);
}

void ScrollView::animateStep(float dt) {
    animationTime_ += dt;
    // Linear progress, capped so that a long last frame does not overshoot: 0.06 s into 0.15 s
    // gives t = 0.4.
    const float t = std::min(1.0f, animationTime_ / animationDuration_);
    container_->setPosition(animationFrom_ + (animationTo_ - animationFrom_) * t);
    onScrolled();
    if (t >= 1) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::stopMotion() {
    if (decelerating_) unschedule(kDecelerateKey);
    if (animating_) unschedule(kAnimateKey);
    decelerating_ = animating_ = false;
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 now = getContentOffset();
    const Vec2 inside = clampedOffset(now);
    if (inside.equals(now)) return;
    setContentOffset(inside, animated);
}

Vec2 ScrollView::restrictToDirection(Vec2 delta) const {
    switch (direction_) {
        case ScrollViewDirection::HORIZONTAL:
            return Vec2(delta.x, 0);
        case ScrollViewDirection::VERTICAL:
            return Vec2(0, delta.y);
        case ScrollViewDirection::NONE:
            return Vec2();
        case ScrollViewDirection::BOTH:
            break;
    }
    return delta;
}

// Moves by the last drag step and shrinks it by a fixed factor per call, whatever the frame time.
// A release at 10 points a frame along one axis falls below 1 after 45 calls, about 180 points
// further on, unless an edge comes first.
void ScrollView::decelerate(float) {
    if (dragging_) return;
    Vec2 offset = getContentOffset() + scrollDistance_;
    scrollDistance_ *= kDecelerationRate;
    container_->setPosition(bounceable_ ? offset : clampedOffset(offset));
    onScrolled();
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // Tested on the unclamped offset, so a view that does not bounce also stops at its edge.
    // Content smaller than the view has low above high, so any offset counts as past and the glide
    // ends on its first step.
    const bool past = offset.x > high.x || offset.y > high.y || offset.x < low.x || offset.y < low.y;
    if (scrollDistance_.length() <= 1.0f || past) {
        unschedule(kDecelerateKey);
        decelerating_ = false;
        relocateContainer(true);
    }
}

Rect ScrollView::getViewRect() const {
    const Vec2 lo = convertToWorldSpace(Vec2());
    const Vec2 hi = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
    return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    // The clip needs this node's own transform on top of the parent's, while Layer::visit is
    // handed the parent's alone.
    const AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    renderer.pushClip(toWorld.applyRect(Rect(Vec2(), viewSize_)));
    Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    // One finger at a time: touchId_ is -1 while none is held, and a second touch is refused.
    if (!isShownOnScreen() || touchId_ >= 0 || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    stopMotion();
    touchId_ = touch->getID();
    touchPoint_ = convertTouchToNodeSpace(touch);
    scrollDistance_ = Vec2();
    dragging_ = true;
    touchMoved_ = false;
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (touch->getID() != touchId_ || !dragging_) return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    const Vec2 delta = restrictToDirection(point - touchPoint_);
    // Until the finger is 7 points from its start, touchPoint_ stays put, so the first scroll
    // covers the whole way: a move to 4 and then to 8 shifts the content by 8 at once.
    if (!touchMoved_ && (point - convertToNodeSpace(touch->getStartLocation())).length() < kMoveThreshold)
        return;
    touchMoved_ = true;
    touchPoint_ = point;
    // A sideways swipe in a vertical view still counts as moved, so it is no tap, but it leaves
    // the content alone.
    if (delta == Vec2()) return;
    scrollDistance_ = delta;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    if (!touchMoved_) return;
    // scrollDistance_ still holds the last drag step, which becomes the starting speed of the
    // glide.
    decelerating_ = true;
    schedule([this](float dt) { decelerate(dt); }, kDecelerateKey);
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    relocateContainer(true);
}

// Off screen its touch never ends here (the dispatcher drops the registration),
// so a view shown again must not wait for it.
void ScrollView::onExit() {
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

}  // namespace eng
