#pragma once

#include <vector>

namespace eng {

class Touch;

using TouchList = std::vector<Touch*>;

// Receiver of touches. A targeted delegate is offered each touch on its own and
// claims it by returning true from ccTouchBegan; it then gets that touch's moves
// and end. A standard delegate gets every touch that nobody swallowed, in lists.
// Every operation has an empty default, so one class can be either kind.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool ccTouchBegan(Touch*) { return false; }
    virtual void ccTouchMoved(Touch*) {}
    virtual void ccTouchEnded(Touch*) {}
    virtual void ccTouchCancelled(Touch*) {}

    virtual void ccTouchesBegan(const TouchList&) {}
    virtual void ccTouchesMoved(const TouchList&) {}
    virtual void ccTouchesEnded(const TouchList&) {}
    virtual void ccTouchesCancelled(const TouchList&) {}
};

// The two kinds by name; the dispatcher takes either as a TouchDelegate.
class TargetedTouchDelegate : public TouchDelegate {};
class StandardTouchDelegate : public TouchDelegate {};

}  // namespace eng
