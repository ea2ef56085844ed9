#pragma once

#include <memory>
#include <vector>

namespace eng {

enum KeypadKey { KeyBack = 1, KeyMenu = 2 };

// Receiver of the device keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Hands the back and menu keys to every registered delegate, in registration
// order. Delegates added during a dispatch join after it; removed ones are not
// called again. Not retained. Owned by the Director.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    size_t getDelegateCount() const;
    // Returns whether any delegate got the key.
    bool dispatchKeypad(KeypadKey key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> added_;  // during a dispatch
    int dispatching_ = 0;
};

}  // namespace eng
