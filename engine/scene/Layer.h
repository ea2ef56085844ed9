#pragma once

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TouchMode {
    AllAtOnce,  // a standard delegate: lists of touches
    OneByOne,   // a targeted delegate: claims single touches
};

// A full-screen node that can take touches and the device keys. It registers
// with the dispatchers while it is on screen and enabled.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENG_CREATE_FUNC(Layer)
    bool init() override;
    ~Layer() override;

    Layer();

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // One by one: a targeted delegate with this layer's priority and swallowing;
    // all at once: a standard delegate.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

private:
    void reregisterTouches();
    void unregisterTouches();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace eng
