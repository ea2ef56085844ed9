#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace eng {
namespace {

bool servedBefore(const std::shared_ptr<TouchHandler>& a, const std::shared_ptr<TouchHandler>& b) {
    if (a->targeted != b->targeted) return a->targeted;
    if (a->priority != b->priority) return a->priority < b->priority;
    // Among equals the latest registration first: a screen opened on top (whose
    // buttons register as it enters) is served before the one beneath it.
    return a->sequence > b->sequence;
}

// A delegate that leaves the scene from its own handler (a dialog closing on a
// tap) may drop its last owner there; it lives until the call returns.
RefPtr<Ref> holdDuringCall(TouchDelegate* delegate) {
    return RefPtr<Ref>(dynamic_cast<Ref*>(delegate));
}

}  // namespace

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    auto handler = std::make_shared<TouchHandler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = true;
    handler->swallowsTouches = swallowsTouches;
    add(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    auto handler = std::make_shared<TouchHandler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = false;
    add(std::move(handler));
}

void TouchDispatcher::add(HandlerPtr handler) {
    handler->sequence = ++nextSequence_;
    if (dispatching_ > 0) {
        pending_.push_back({Change::Add, handler, handler->delegate, 0});
        return;
    }
    eraseDelegate(handler->delegate);
    insertSorted(handler);
}

void TouchDispatcher::insertSorted(const HandlerPtr& handler) {
    handlers_.insert(std::upper_bound(handlers_.begin(), handlers_.end(), handler, servedBefore), handler);
}

void TouchDispatcher::eraseDelegate(TouchDelegate* delegate) {
    std::erase_if(handlers_, [delegate](const HandlerPtr& h) {
        if (h->delegate != delegate) return false;
        h->removed = true;
        return true;
    });
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_ == 0) {
        eraseDelegate(delegate);
        return;
    }
    // Not called again in this dispatch; dropped from the list once it is over.
    for (const auto& h : handlers_) {
        if (h->delegate == delegate) h->removed = true;
    }
    for (const auto& change : pending_) {
        if (change.kind == Change::Add && change.delegate == delegate) change.handler->removed = true;
    }
    pending_.push_back({Change::Remove, nullptr, delegate, 0});
}

void TouchDispatcher::removeAllDelegates() {
    for (const auto& h : handlers_) h->removed = true;
    for (const auto& change : pending_) {
        if (change.handler) change.handler->removed = true;
    }
    pending_.clear();
    if (dispatching_ == 0) {
        handlers_.clear();
    } else {
        for (const auto& h : handlers_) pending_.push_back({Change::Remove, nullptr, h->delegate, 0});
    }
}

TouchDispatcher::HandlerPtr TouchDispatcher::liveHandler(TouchDelegate* delegate) const {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->delegate != delegate) continue;
        if (it->kind == Change::Add) return it->handler;
        if (it->kind == Change::Remove) return nullptr;
    }
    for (const auto& h : handlers_) {
        if (h->delegate == delegate && !h->removed) return h;
    }
    return nullptr;
}

const TouchHandler* TouchDispatcher::findHandler(TouchDelegate* delegate) const {
    return liveHandler(delegate).get();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    HandlerPtr handler = liveHandler(delegate);
    if (!handler) return;
    handler->priority = priority;
    if (dispatching_ > 0) {
        pending_.push_back({Change::Priority, handler, delegate, priority});
    } else {
        std::stable_sort(handlers_.begin(), handlers_.end(), servedBefore);
    }
}

void TouchDispatcher::applyChanges() {
    std::vector<Change> changes;
    changes.swap(pending_);
    bool resort = false;
    for (const auto& change : changes) {
        switch (change.kind) {
            case Change::Add:
                eraseDelegate(change.delegate);
                if (!change.handler->removed) insertSorted(change.handler);
                break;
            case Change::Remove:
                eraseDelegate(change.delegate);
                break;
            case Change::Priority:
                resort = true;
                break;
        }
    }
    if (resort) std::stable_sort(handlers_.begin(), handlers_.end(), servedBefore);
}

// ---- dispatch

void TouchDispatcher::dispatch(Phase phase, TouchList& touches) {
    if (!dispatchEvents_ || touches.empty()) return;
    ++dispatching_;
    dispatchTargeted(phase, touches);
    if (!touches.empty()) dispatchStandard(phase, touches);
    if (--dispatching_ == 0) applyChanges();
}

// Removes the touches that a swallowing claimer took from `touches`.
void TouchDispatcher::dispatchTargeted(Phase phase, TouchList& touches) {
    const std::vector<HandlerPtr> handlers = handlers_;
    const TouchList offered = touches;
    for (Touch* touch : offered) {
        const int id = touch->getID();
        // A new touch under an old id: a claim left from one whose end was never
        // dispatched (dispatch was off) does not carry over to it.
        if (phase == Phase::Began) {
            for (const HandlerPtr& h : handlers) std::erase(h->claimedTouches, id);
        }
        for (const HandlerPtr& h : handlers) {
            if (!h->targeted) break;
            if (h->removed) continue;
            const RefPtr<Ref> hold = holdDuringCall(h->delegate);
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = h->delegate->ccTouchBegan(touch);
                if (claimed && !h->removed) h->claimedTouches.push_back(id);
            } else {
                auto it = std::find(h->claimedTouches.begin(), h->claimedTouches.end(), id);
                if (it == h->claimedTouches.end()) continue;
                claimed = true;
                if (phase == Phase::Moved) {
                    h->delegate->ccTouchMoved(touch);
                } else {
                    h->claimedTouches.erase(it);
                    if (phase == Phase::Ended) {
                        h->delegate->ccTouchEnded(touch);
                    } else {
                        h->delegate->ccTouchCancelled(touch);
                    }
                }
            }
            if (claimed && h->swallowsTouches) {
                std::erase(touches, touch);
                break;
            }
        }
    }
}

void TouchDispatcher::dispatchStandard(Phase phase, const TouchList& touches) {
    const std::vector<HandlerPtr> handlers = handlers_;
    for (const HandlerPtr& h : handlers) {
        if (h->targeted || h->removed) continue;
        const RefPtr<Ref> hold = holdDuringCall(h->delegate);
        switch (phase) {
            case Phase::Began:
                h->delegate->ccTouchesBegan(touches);
                break;
            case Phase::Moved:
                h->delegate->ccTouchesMoved(touches);
                break;
            case Phase::Ended:
                h->delegate->ccTouchesEnded(touches);
                break;
            case Phase::Cancelled:
                h->delegate->ccTouchesCancelled(touches);
                break;
        }
    }
}

// ---- injection

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    touches(Phase::Began, {{id, location}});
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    touches(Phase::Moved, {{id, location}});
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    touches(Phase::Ended, {{id, location}});
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    touches(Phase::Cancelled, {{id, location}});
}

void TouchDispatcher::touches(Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<RefPtr<Touch>> held;  // ended touches leave active_ before delegates are done
    TouchList list;
    for (const auto& [id, location] : points) {
        auto it = active_.find(id);
        if (phase == Phase::Began) {
            if (it != active_.end()) {
                Log::info("touch %d began twice; ignored", id);
                continue;
            }
            it = active_.emplace(id, RefPtr<Touch>(Touch::create(id, location))).first;
        } else {
            if (it == active_.end()) continue;
            it->second->moveTo(location);
        }
        held.push_back(it->second);
        list.push_back(it->second.get());
        if (phase == Phase::Ended || phase == Phase::Cancelled) active_.erase(it);
    }
    dispatch(phase, list);
}

}  // namespace eng
