#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

// Events a control reports; a handler may ask for several at once.
enum ControlEvent : unsigned {
    CONTROL_EVENT_TOUCH_DOWN = 1 << 0,
    CONTROL_EVENT_DRAG_INSIDE = 1 << 1,
    CONTROL_EVENT_DRAG_OUTSIDE = 1 << 2,
    CONTROL_EVENT_DRAG_ENTER = 1 << 3,
    CONTROL_EVENT_DRAG_EXIT = 1 << 4,
    CONTROL_EVENT_TOUCH_UP_INSIDE = 1 << 5,
    CONTROL_EVENT_TOUCH_UP_OUTSIDE = 1 << 6,
    CONTROL_EVENT_TOUCH_CANCEL = 1 << 7,
    CONTROL_EVENT_VALUE_CHANGED = 1 << 8,
};

// Base of the interactive controls: a node that claims single touches at its
// touch priority (smaller is served first), swallowing them, and sends its
// events to the handlers registered for them. Its anchor is the middle and
// its position places that anchor.
class Control : public Layer {
public:
    using Handler = std::function<void(Ref* sender, unsigned event)>;
    static constexpr int kDefaultTouchPriority = 1;

    bool init() override;

    // Handlers are kept per target; removing by target drops its handlers for
    // those events.
    void addTargetWithActionForControlEvents(void* target, Handler handler, unsigned events);
    void removeTargetWithActionForControlEvents(void* target, unsigned events);
    // Calls, in registration order, every handler of any of the events.
    void sendActionsForControlEvents(unsigned events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }

    // The touch in this node's space, and whether it falls on the control.
    Vec2 getTouchLocation(const Touch* touch) const;
    bool isTouchInside(const Touch* touch) const;
    // Visible, with every ancestor visible too.
    bool isShownOnScreen() const;

protected:
    Control() = default;

private:
    struct Entry {
        void* target;
        Handler handler;
        unsigned events;
        unsigned long id;
    };
    bool isRegistered(unsigned long id, unsigned event) const;

    std::vector<Entry> handlers_;
    unsigned long nextId_ = 0;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace eng
