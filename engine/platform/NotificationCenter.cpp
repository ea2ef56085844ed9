/*
 * Keeps a list of observers for each name and calls them when that name is posted. Removal has two
 * phases: markRemoved flags an entry, and dropRemoved erases the flagged ones once no post is
 * running. Handlers can therefore subscribe, unsubscribe or post again while an outer post is
 * still walking the same list.
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"

namespace eng {
namespace {

NotificationCenter*& instance() {
    static NotificationCenter* center = nullptr;
    return center;
}

}  // namespace

NotificationCenter& NotificationCenter::getInstance() {
    if (!instance()) {
        instance() = new NotificationCenter();
        // Registered on each creation, so an instance made after destroyInstance is registered
        // again.
        ResetRegistry::add(&NotificationCenter::destroyInstance);
    }
    return *instance();
}

void NotificationCenter::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

bool NotificationCenter::addObserver(void* target, Handler handler, const std::string& name, Ref* sender) {
    ObserverList& list = observers_[name];
    for (const auto& observer : list) {
        // The sender is not compared, so the same target with another sender is refused too.
        // Flagged entries don't count, which lets a handler remove its target and add it again
        // within one post. Null targets may repeat.
        if (target && !observer->removed && observer->target == target) return false;
    }
    list.push_back(std::make_unique<Observer>(Observer{target, std::move(handler), sender}));
    return true;
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    auto found = observers_.find(name);
    if (found == observers_.end()) return;
    for (const auto& observer : found->second) {
        if (!observer->removed && observer->target == target) markRemoved(*observer);
    }
    dropRemoved();
}

int NotificationCenter::removeAllObservers(void* target) {
    int count = 0;
    for (auto& [name, list] : observers_) {
        for (const auto& observer : list) {
            if (observer->removed || observer->target != target) continue;
            markRemoved(*observer);
            ++count;
        }
    }
    dropRemoved();
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    auto found = observers_.find(name);
    if (found == observers_.end()) return;
    // Entries stay in place while any post runs (removal only marks them), so
    // indices are stable; observers added meanwhile sit past `count`.
    ObserverList& list = found->second;
    const size_t count = list.size();
    RefPtr<Ref> keepAlive(object);
    // A handler that posts raises this to 2; the inner post's dropRemoved then returns early and
    // the outer post does the erasing.
    ++postDepth_;
    for (size_t i = 0; i < count; ++i) {
        // The reference points at the heap object, not the vector slot, so it survives a handler
        // growing the list.
        Observer& observer = *list[i];
        if (observer.removed) continue;
        if (observer.sender && observer.sender != object) continue;
        observer.handler(object);
    }
    --postDepth_;
    dropRemoved();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto found = observers_.find(name);
    if (found == observers_.end()) return 0;
    return static_cast<size_t>(std::count_if(found->second.begin(), found->second.end(),
                                             [](const auto& observer) { return !observer->removed; }));
}

void NotificationCenter::markRemoved(Observer& observer) {
    observer.removed = true;
    hasRemoved_ = true;
}

void NotificationCenter::dropRemoved() {
    if (postDepth_ > 0 || !hasRemoved_) return;
    hasRemoved_ = false;
    for (auto it = observers_.begin(); it != observers_.end();) {
        std::erase_if(it->second, [](const auto& observer) { return observer->removed; });
        // Erasing an emptied name moves on to the next one, so names without observers don't pile
        // up.
        it = it->second.empty() ? observers_.erase(it) : std::next(it);
    }
}

}  // namespace eng
