#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Ref;

// Named notifications from any screen to any number of observers, on the main
// thread. Observers and senders are not retained; the object of a post is kept
// alive until every observer has seen it.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& getInstance();
    static void destroyInstance();

    // Observers of a name are called in the order they were added. With a
    // sender set, only posts whose object is that sender reach the observer.
    // A second subscription of the same non-null target to a name is ignored
    // (returns false), so a screen that subscribes twice is still called once.
    bool addObserver(void* target, Handler handler, const std::string& name, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Returns how many subscriptions were dropped.
    int removeAllObservers(void* target);

    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    // Safe while observers add or remove observers: one removed during the post
    // is not called later in it, one added during the post is not called by it.
    void postNotification(const std::string& name, Ref* object);

    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        void* target;
        Handler handler;
        Ref* sender;
        bool removed = false;
    };
    using ObserverList = std::vector<std::unique_ptr<Observer>>;

    NotificationCenter() = default;
    void markRemoved(Observer& observer);
    void dropRemoved();

    std::unordered_map<std::string, ObserverList> observers_;
    int postDepth_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace eng
