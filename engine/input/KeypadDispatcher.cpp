/*
 * Delivers device keys to a list of delegates that may change while a key is being handed out.
 * During a dispatch, removals only mark entries and additions wait in added_; the outermost
 * dispatch applies both when it ends. Delegates are held as plain pointers, so each must be
 * removed before it is destroyed.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace eng {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    auto entry = std::make_shared<Entry>(Entry{delegate});
    if (dispatching_ > 0) {
        added_.push_back(std::move(entry));
    } else {
        entries_.push_back(std::move(entry));
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto drop = [delegate](const std::shared_ptr<Entry>& e) {
        if (e->delegate != delegate) return false;
        e->removed = true;
        return true;
    };
    // No dispatch walks added_, so its entries can be erased at any time.
    std::erase_if(added_, drop);
    if (dispatching_ > 0) {
        // Only the mark matters here; the running dispatch shares these entries and skips marked
        // ones.
        std::for_each(entries_.begin(), entries_.end(), drop);
    } else {
        std::erase_if(entries_, drop);
    }
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e->removed = true;
    added_.clear();
    if (dispatching_ == 0) entries_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    // Ignoring marked entries lets a delegate removed during a dispatch be added again in the same
    // one.
    auto live = [delegate](const auto& e) { return e->delegate == delegate && !e->removed; };
    return std::any_of(entries_.begin(), entries_.end(), live) ||
           std::any_of(added_.begin(), added_.end(), live);
}

size_t KeypadDispatcher::getDelegateCount() const {
    auto live = [](const auto& e) { return !e->removed; };
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                               std::count_if(added_.begin(), added_.end(), live));
}

bool KeypadDispatcher::dispatchKeypad(KeypadKey key) {
    // A copy of the pointers, so a nested dispatch or a handler's changes cannot disturb this
    // loop.
    const auto entries = entries_;
    bool delivered = false;
    ++dispatching_;
    for (const auto& e : entries) {
        if (e->removed) continue;
        // A delegate that closes itself on the back key lives until its handler returns.
        const RefPtr<Ref> hold(dynamic_cast<Ref*>(e->delegate));
        // Set for any live delegate, whatever its handler does with the key.
        delivered = true;
        if (key == KeyBack) {
            e->delegate->keyBackClicked();
        } else if (key == KeyMenu) {
            e->delegate->keyMenuClicked();
        }
    }
    // When a handler dispatches another key, the inner call drops the depth from 2 to 1 and leaves
    // the lists alone.
    if (--dispatching_ == 0) {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
        for (auto& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }
    return delivered;
}

}  // namespace eng
