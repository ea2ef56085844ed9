#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {
class Node;
}

// A handler of one touch phase: a member operation of the target bound to it,
// taking the widget concerned.
using SpriteHandler = std::function<void(eng::Node*)>;

// Binds a member operation of `target` as a handler.
template <typename T, typename C, typename N>
SpriteHandler spriteHandler(T* target, void (C::*method)(N*)) {
    C* object = target;
    return [object, method](eng::Node* node) { (object->*method)(static_cast<N*>(node)); };
}

// The callback block of a widget: one target object and its handlers for the
// began, moved and ended phases. A widget reports to one target at a time:
// naming a different target drops every handler of the previous one.
class CSpriteSelectorN {
public:
    CSpriteSelectorN() { initSpriteSelector(); }
    virtual ~CSpriteSelectorN() = default;

    virtual void initSpriteSelector() { resetSpriteSelector(); }
    void resetSpriteSelector();

    void setSelectorBegan(void* target, SpriteHandler handler);
    void setSelectorMoved(void* target, SpriteHandler handler);
    void setSelectorEnded(void* target, SpriteHandler handler);
    template <typename T, typename C, typename N>
    void setSelectorEnded(T* target, void (C::*method)(N*)) {
        setSelectorEnded(target, spriteHandler(target, method));
    }

    // Calls the phase's handler when both a target and the handler are set.
    void callBegan(eng::Node* node) const { call(beganHandler, node); }
    void callMoved(eng::Node* node) const { call(movedHandler, node); }
    void callEnded(eng::Node* node) const { call(endedHandler, node); }
    bool hasBegan() const { return target && beganHandler; }
    bool hasMoved() const { return target && movedHandler; }
    bool hasEnded() const { return target && endedHandler; }
    // Runs the extra callback on `node` when a target and the callback are set.
    void runExtraCallback(eng::Node* node) const;

    std::array<uint32_t, 6> words{};
    // Run by a button after its ended handler; retained while set.
    eng::RefPtr<eng::ActionInstant> extraCallback;
    SpriteHandler beganHandler;
    SpriteHandler movedHandler;
    SpriteHandler endedHandler;
    uint32_t extraWord = 0;
    eng::Vec2 touchPoint;  // latest touch in the widget's own coordinates
    void* target = nullptr;

private:
    void switchTarget(void* newTarget);
    void call(const SpriteHandler& handler, eng::Node* node) const {
        if (target && handler) handler(node);
    }
};
