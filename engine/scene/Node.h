#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"

namespace eng {

class Action;
class Renderer;
class Touch;

// Static factory of the usual shape: construct, init(), autorelease.
#define ENG_CREATE_FUNC(T)         \
    static T* create() {           \
        T* object = new T();       \
        if (object->init()) {      \
            object->autorelease(); \
            return object;         \
        }                          \
        delete object;             \
        return nullptr;            \
    }

// A node of the scene graph. Children are retained by their parent and kept in
// drawing order: by z-order, then by the order in which they arrived. Positions
// are in the parent's space; the anchor point (a fraction of the content size)
// is the point that sits at the position and that rotation and scale turn about.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ENG_CREATE_FUNC(Node)
    ~Node() override;

    virtual bool init() { return true; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the lower-left corner instead of the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise. X and Y turn the two axes separately (skew); setRotation sets both.
    virtual void setRotation(float degrees);
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    float getRotation() const { return rotationX_; }
    float getRotationX() const { return rotationX_; }
    float getRotationY() const { return rotationY_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Identity.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Hierarchy.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Changes a child's z-order; it then counts as the latest arrival among equals.
    virtual void reorderChild(Node* child, int zOrder);
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }

    // Life cycle. The tree is entered parent first and left children first; the
    // engine drives the recursion, so an override only adds its own work (and
    // calls the base version, which resumes or pauses schedules and actions).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExitTransitionDidStart() {}
    virtual void onExit();
    // Stops actions and schedules of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Engine side of the life cycle: calls the hooks above over the subtree.
    void dispatchEnter();
    void dispatchEnterTransitionDidFinish();
    void dispatchExitTransitionDidStart();
    void dispatchExit();

    // Transforms and conversions. World space is the scene's space (design points).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Actions (stepped by the director's action manager).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Schedules (on the director's scheduler). Paused while the node is off screen.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float) {}
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Colour and opacity; with cascading on, children show the product of theirs and ours.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Drawing: visit draws the children below zero, itself, then the rest; a hidden
    // node draws nothing of its subtree. draw() emits this node's own geometry,
    // in canvas points through `nodeToWorld` (this node's getNodeToWorldTransform,
    // handed down the tree); a plain node has none.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer&, const AffineTransform& /*nodeToWorld*/) {}

    Node();

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    Color3B parentCascadeColor() const;
    uint8_t parentCascadeOpacity() const;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotationX_ = 0;
    float rotationY_ = 0;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;

    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    bool running_ = false;
    bool transitionFinished_ = false;

    Color3B realColor_;
    Color3B displayedColor_;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
};

}  // namespace eng
