#include "ui/widgets/CSpriteSelectorN.h"

void CSpriteSelectorN::resetSpriteSelector() {
    words = {};
    extraCallback.reset();
    beganHandler = nullptr;
    movedHandler = nullptr;
    endedHandler = nullptr;
    extraWord = 0;
    touchPoint = eng::Vec2();
    target = nullptr;
}

void CSpriteSelectorN::switchTarget(void* newTarget) {
    if (target && target != newTarget) resetSpriteSelector();
    target = newTarget;
}

void CSpriteSelectorN::setSelectorBegan(void* newTarget, SpriteHandler handler) {
    switchTarget(newTarget);
    beganHandler = std::move(handler);
}

void CSpriteSelectorN::setSelectorMoved(void* newTarget, SpriteHandler handler) {
    switchTarget(newTarget);
    movedHandler = std::move(handler);
}

void CSpriteSelectorN::setSelectorEnded(void* newTarget, SpriteHandler handler) {
    switchTarget(newTarget);
    endedHandler = std::move(handler);
}

void CSpriteSelectorN::runExtraCallback(eng::Node* node) const {
    if (!target || !extraCallback) return;
    eng::RefPtr<eng::ActionInstant> callback = extraCallback;  // the callback may replace itself
    callback->startWithTarget(node);
    callback->step(0);
    callback->stop();
}
