#pragma once

#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace eng {

// A delegate's registration.
struct TouchHandler {
    TouchDelegate* delegate = nullptr;
    Ref* object = nullptr;  // the delegate as an engine object (or null), found once at registration
    int priority = 0;
    bool targeted = true;
    bool swallowsTouches = false;
    unsigned long sequence = 0;  // registration order; among equal priorities the latest is served first
    std::vector<int> claimedTouches;
    bool removed = false;

    int getPriority() const { return priority; }
    bool isSwallowsTouches() const { return swallowsTouches; }
    bool isTargeted() const { return targeted; }
};

// Hands touches to delegates. Targeted delegates are served first, by priority
// (smaller first; among equal priorities the latest registration first), then standard ones.
// A swallowing claimer hides its touch from everyone after it. Registrations made
// or changed during a dispatch take effect after it; a delegate removed during a
// dispatch is not called again. Delegates are not retained (only held for the length
// of each call, so one may remove itself from its handler): each removes itself
// before it goes away. Owned by the Director.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate again replaces its registration.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    // The live registration of the delegate (after pending changes), or null.
    const TouchHandler* findHandler(TouchDelegate* delegate) const;

    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }
    bool isDispatching() const { return dispatching_ > 0; }

    // Injection (host and tests): world points.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void touches(Phase phase, const std::vector<std::pair<int, Vec2>>& points);
    size_t getActiveTouchCount() const { return active_.size(); }

private:
    using HandlerPtr = std::shared_ptr<TouchHandler>;
    struct Change {
        enum Kind { Add, Remove, Priority } kind;
        HandlerPtr handler;
        TouchDelegate* delegate;
        int priority;
    };

    using Point = std::pair<int, Vec2>;

    void add(HandlerPtr handler);
    void insertSorted(const HandlerPtr& handler);
    void eraseDelegate(TouchDelegate* delegate);
    void applyChanges();
    HandlerPtr liveHandler(TouchDelegate* delegate) const;
    void inject(Phase phase, std::span<const Point> points);
    void dispatch(Phase phase, TouchList& touches);
    size_t dispatchTargeted(Phase phase, TouchList& touches);
    bool offerTargeted(Phase phase, Touch* touch);
    void dispatchStandard(Phase phase, const TouchList& touches);

    // Targeted first, each kind in serving order. Changed only while no dispatch
    // runs (changes made during one wait in pending_), so a dispatch walks it in place.
    std::vector<HandlerPtr> handlers_;
    std::vector<Change> pending_;
    std::map<int, RefPtr<Touch>> active_;
    unsigned long nextSequence_ = 0;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace eng
