#pragma once

#include <string>

namespace eng {

// Receiver of text typed or inserted by the platform (a keyboard, or the Java
// side handing over a text): the field being edited.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual void insertText(const std::string& text) = 0;
};

// Hands inserted text to the one field attached for editing; with none attached
// the text goes nowhere. Not retained. Owned by the Director.
class TextInputDispatcher {
public:
    void attach(TextInputDelegate* delegate) { attached_ = delegate; }
    // Only the attached delegate detaches itself.
    void detach(TextInputDelegate* delegate) {
        if (attached_ == delegate) attached_ = nullptr;
    }
    TextInputDelegate* getAttached() const { return attached_; }
    // Returns whether a field took the text.
    bool dispatchInsertText(const std::string& text) {
        if (!attached_) return false;
        attached_->insertText(text);
        return true;
    }

private:
    TextInputDelegate* attached_ = nullptr;
};

}  // namespace eng
