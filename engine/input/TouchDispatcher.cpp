/*
 * Turns raw touch points into Touch objects and hands them to registered delegates. Each injected
 * point passes through inject, which keeps the touches in progress in active_, then dispatch,
 * which offers every touch to the targeted handlers and gives the standard ones whatever was not
 * swallowed. Handlers sit in one sorted list that a dispatch walks in place, so registration calls
 * made meanwhile go to pending_ and are applied when the outermost dispatch ends. The removed flag
 * works at once, which is how a delegate stops being called before its entry is gone.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace eng {
namespace {

// Strict order shared by the insertion and both sorts. The kind outranks priority: a targeted
// handler with priority 5 comes before a standard one with priority -10, and offerTargeted relies
// on that to stop at the first standard handler.
bool servedBefore(const std::shared_ptr<TouchHandler>& a, const std::shared_ptr<TouchHandler>& b) {
    if (a->targeted != b->targeted) return a->targeted;
    if (a->priority != b->priority) return a->priority < b->priority;
    // Among equals the latest registration first: a screen opened on top (whose
    // buttons register as it enters) is served before the one beneath it.
    return a->sequence > b->sequence;
}

// A delegate that leaves the scene from its own handler (a dialog closing on a
// tap) may drop its last owner there; it lives until the call returns.
RefPtr<Ref> holdDuringCall(const TouchHandler& handler) {
    return RefPtr<Ref>(handler.object);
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

// Gives the registration a fresh sequence number and either puts it in the list or queues it.
// While it is queued, an earlier registration of the same delegate stays in place and keeps being
// served.
void TouchDispatcher::add(HandlerPtr handler) {
    handler->object = dynamic_cast<Ref*>(handler->delegate);
    handler->sequence = ++nextSequence_;
    if (dispatching_ > 0) {
        pending_.push_back({Change::Add, handler, handler->delegate, 0});
        return;
    }
    // Erasing first keeps at most one entry per delegate. The touches claimed under the old entry
    // go with it.
    eraseDelegate(handler->delegate);
    insertSorted(handler);
}

// Finds the place by binary search, so the list must already be sorted. With priorities 0, 5, 5 in
// the list, a new 5 has the highest sequence and goes in at index 1, ahead of both older ones.
void TouchDispatcher::insertSorted(const HandlerPtr& handler) {
    handlers_.insert(std::upper_bound(handlers_.begin(), handlers_.end(), handler, servedBefore), handler);
}

void TouchDispatcher::eraseDelegate(TouchDelegate* delegate) {
    std::erase_if(handlers_, [delegate](const HandlerPtr& h) {
        if (h->delegate != delegate) return false;
        // A queued change may still share this handler, so it is marked as well as dropped.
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
        // An add queued earlier in the same dispatch is cancelled too, so applyChanges will not
        // insert it.
        if (change.kind == Change::Add && change.delegate == delegate) change.handler->removed = true;
    }
    pending_.push_back({Change::Remove, nullptr, delegate, 0});
}

void TouchDispatcher::removeAllDelegates() {
    for (const auto& h : handlers_) h->removed = true;
    for (const auto& change : pending_) {
        if (change.handler) change.handler->removed = true;
    }
    // Adds queued so far are dropped outright rather than applied and then undone.
    pending_.clear();
    if (dispatching_ == 0) {
        handlers_.clear();
    } else {
        // The list is being walked, so its entries are only flagged now and erased later. A
        // delegate added after this call is queued behind these removals and stays registered.
        for (const auto& h : handlers_) pending_.push_back({Change::Remove, nullptr, h->delegate, 0});
    }
}

// Answers as if the queue were already applied. The newest Add or Remove for the delegate decides,
// hence the backward walk: after Add, Remove, Add it is the last Add's handler. Priority changes
// are passed over because they do not affect whether it is registered.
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
    // The new value shows on the handler at once; during a dispatch only its move to the new place
    // in the list waits.
    handler->priority = priority;
    if (dispatching_ > 0) {
        pending_.push_back({Change::Priority, handler, delegate, priority});
    } else {
        std::stable_sort(handlers_.begin(), handlers_.end(), servedBefore);
    }
}

// Replays the queue in the order of the calls, so the last call for a delegate wins: Add then
// Remove leaves it out, Remove then Add leaves it in. Must run only when no dispatch is walking
// handlers_.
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
    // One sort after the loop serves any number of priority changes.
    if (resort) std::stable_sort(handlers_.begin(), handlers_.end(), servedBefore);
}

// ---- dispatch

void TouchDispatcher::dispatch(Phase phase, TouchList& touches) {
    // With dispatch off, inject still tracks the touches and their positions, but no delegate
    // hears of them.
    if (!dispatchEvents_ || touches.empty()) return;
    // A counter, not a flag: a delegate may inject touches from its handler, and the nested
    // dispatch must not apply changes while the outer one is still walking the list.
    ++dispatching_;
    const size_t kept = dispatchTargeted(phase, touches);
    // The list is copied only when some, but not all, touches were swallowed.
    if (kept == touches.size()) {
        dispatchStandard(phase, touches);
    } else if (kept > 0) {
        dispatchStandard(phase,
                         TouchList(touches.begin(), touches.begin() + static_cast<std::ptrdiff_t>(kept)));
    }
    if (--dispatching_ == 0) applyChanges();
}

// Moves the touches that a swallowing claimer took behind the others, which keep
// their order, and returns how many others there are.
size_t TouchDispatcher::dispatchTargeted(Phase phase, TouchList& touches) {
    size_t kept = 0;
    for (size_t i = 0; i < touches.size(); ++i) {
        // Swapped, not erased, because inject must still find every touch in the list to release
        // it. With B swallowed, A B C becomes A C B and 2 is returned.
        if (!offerTargeted(phase, touches[i])) std::swap(touches[kept++], touches[i]);
    }
    return kept;
}

// True when a swallowing delegate claimed the touch.
bool TouchDispatcher::offerTargeted(Phase phase, Touch* touch) {
    const int id = touch->getID();
    // A new touch under an old id: a claim left from one whose end was never
    // dispatched (dispatch was off) does not carry over to it.
    if (phase == Phase::Began) {
        for (const HandlerPtr& h : handlers_) std::erase(h->claimedTouches, id);
    }
    for (const HandlerPtr& handler : handlers_) {
        TouchHandler& h = *handler;
        if (!h.targeted) break;
        if (h.removed) continue;
        bool claimed = false;
        if (phase == Phase::Began) {
            const RefPtr<Ref> hold = holdDuringCall(h);
            claimed = h.delegate->ccTouchBegan(touch);
            // A delegate that unregistered itself inside the call gets no claim recorded, though
            // its answer still counts for swallowing this touch below.
            if (claimed && !h.removed) h.claimedTouches.push_back(id);
        } else {
            auto it = std::find(h.claimedTouches.begin(), h.claimedTouches.end(), id);
            // Moves and ends go only to handlers that claimed this id when the touch began.
            if (it == h.claimedTouches.end()) continue;
            claimed = true;
            const RefPtr<Ref> hold = holdDuringCall(h);
            if (phase == Phase::Moved) {
                h.delegate->ccTouchMoved(touch);
            } else {
                // Erased before the call, since the handler may inject touches that change this
                // vector and leave the iterator stale.
                h.claimedTouches.erase(it);
                if (phase == Phase::Ended) {
                    h.delegate->ccTouchEnded(touch);
                } else {
                    h.delegate->ccTouchCancelled(touch);
                }
            }
        }
        // A claimer that does not swallow lets the walk go on, so several delegates can follow one
        // touch.
        if (claimed && h.swallowsTouches) return true;
    }
    return false;
}

void TouchDispatcher::dispatchStandard(Phase phase, const TouchList& touches) {
    for (const HandlerPtr& handler : handlers_) {
        const TouchHandler& h = *handler;
        // Checked just before each call, so a delegate removed by an earlier one in this same loop
        // is skipped.
        if (h.targeted || h.removed) continue;
        const RefPtr<Ref> hold = holdDuringCall(h);
        switch (phase) {
            case Phase::Began:
                h.delegate->ccTouchesBegan(touches);
                break;
            case Phase::Moved:
                h.delegate->ccTouchesMoved(touches);
                break;
            case Phase::Ended:
                h.delegate->ccTouchesEnded(touches);
                break;
            case Phase::Cancelled:
                h.delegate->ccTouchesCancelled(touches);
                break;
        }
    }
}

// ---- injection

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    const Point point{id, location};
    inject(Phase::Began, {&point, 1});
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    const Point point{id, location};
    inject(Phase::Moved, {&point, 1});
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    const Point point{id, location};
    inject(Phase::Ended, {&point, 1});
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    const Point point{id, location};
    inject(Phase::Cancelled, {&point, 1});
}

// All points go out in one dispatch, so a standard delegate receives them together in a single
// list.
void TouchDispatcher::touches(Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
    inject(phase, points);
}

// Began creates a touch for an unused id; the other phases look up the existing one and move it.
// active_ is updated before any delegate runs, so inside an end handler the ended touch is no
// longer counted.
void TouchDispatcher::inject(Phase phase, std::span<const Point> points) {
    TouchList list;
    list.reserve(points.size());
    for (const auto& [id, location] : points) {
        auto it = active_.find(id);
        if (phase == Phase::Began) {
            if (it != active_.end()) {
                Log::info("touch %d began twice; ignored", id);
                continue;
            }
            it = active_.emplace(id, RefPtr<Touch>(Touch::create(id, location))).first;
        } else {
            // A move or end for an id that never began, or has already ended, is dropped silently.
            if (it == active_.end()) continue;
            it->second->moveTo(location);
        }
        // Held by the list until the delegates are done: an ended touch leaves active_ now.
        it->second->retain();
        list.push_back(it->second.get());
        if (phase == Phase::Ended || phase == Phase::Cancelled) active_.erase(it);
    }
    dispatch(phase, list);
    // Pairs with the retain made for each list entry; dispatch may have reordered the list but not
    // shortened it.
    for (Touch* touch : list) touch->release();
}

}  // namespace eng
