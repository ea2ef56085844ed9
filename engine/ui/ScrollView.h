#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace eng {

class ScrollView;

enum class ScrollViewDirection { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

// Told whenever the content moves; both operations have empty defaults.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

// A window of `viewSize` onto a container that the user drags. The container's
// position is the content offset: (0, 0) shows its lower-left corner at the
// view's lower-left; the lowest offset is (view - content). After a drag the
// content keeps going and slows down; past an edge it bounces back (or, not
// bounceable, stops at the edge). Children added to the view go into the
// container. Touches are claimed inside the view only; whether a claimed touch
// is hidden from lower priorities is the layer's swallowing flag.
class ScrollView : public Layer {
public:
    static constexpr float kDefaultViewSide = 200;
    static constexpr float kDecelerationRate = 0.95f;  // speed kept per frame after a release
    static constexpr float kMoveThreshold = 7;         // points a finger moves before the view scrolls
    static constexpr float kBounceDuration = 0.15f;    // seconds to return to an edge

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_.get(); }
    void setContainer(Node* container);
    // The content is the container: these set and read its size. (The view's
    // own node size is the view size.)
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // When set (the default) the content is drawn clipped to the view's rectangle.
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isDecelerating() const { return decelerating_; }
    bool isAnimating() const { return animating_; }

    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;
    // The children inside a clip of the view's rectangle in canvas points.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;
    // The view's rectangle in world space.
    Rect getViewRect() const;
    virtual void onScrolled();

private:
    Vec2 clampedOffset(Vec2 offset) const;
    Vec2 restrictToDirection(Vec2 delta) const;
    void stopMotion();
    void decelerate(float dt);
    void animateStep(float dt);
    void relocateContainer(bool animated);
    bool isShownOnScreen() const;

    RefPtr<Node> container_;
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::BOTH;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    int touchId_ = -1;
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool decelerating_ = false;
    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationTime_ = 0, animationDuration_ = 0;
};

}  // namespace eng
