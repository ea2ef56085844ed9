/*
 * Turns touches and value changes into callbacks through one list of entries, each holding a
 * target, a handler, a mask of event bits and an id. Sending walks a copy of that list but checks
 * the live one by id before each call, so handlers can edit the list meanwhile.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace eng {

bool Control::init() {
    Layer::init();
    setContentSize(Size());
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void Control::addTargetWithActionForControlEvents(void* target, Handler handler, unsigned events) {
    // An empty handler or a zero mask is dropped. Ids are not reused, so a handler added again
    // during a send waits for the next one.
    if (handler && events) handlers_.push_back({target, std::move(handler), events, ++nextId_});
}

void Control::removeTargetWithActionForControlEvents(void* target, unsigned events) {
    for (Entry& entry : handlers_) {
        // Only the given bits go: mask 33 less 1 leaves 32, and the entry stays until its mask is
        // 0.
        if (entry.target == target) entry.events &= ~events;
    }
    std::erase_if(handlers_, [](const Entry& entry) { return entry.events == 0; });
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A copy: a handler may add or remove handlers, or release the control's owner.
    // One removed by an earlier handler (its target going away) is not called.
    RefPtr<Control> keep(this);
    std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
        const unsigned matched = entry.events & events;
        if (!matched) continue;
        // One call per matching bit, lowest first, so a handler always receives a single event.
        for (unsigned bit = 1; bit <= CONTROL_EVENT_VALUE_CHANGED; bit <<= 1) {
            if ((matched & bit) && isRegistered(entry.id, bit)) entry.handler(this, bit);
        }
    }
}

bool Control::isRegistered(unsigned long id, unsigned event) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const Entry& e) { return e.id == id && (e.events & event); });
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Vec2 Control::getTouchLocation(const Touch* touch) const {
    return convertTouchToNodeSpace(touch);
}

bool Control::isTouchInside(const Touch* touch) const {
    return Rect(Vec2(), getContentSize()).containsPoint(getTouchLocation(touch));
}

bool Control::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace eng
