/*
 * Makes one-off changes to a node or calls a function. The work sits in update, which step calls
 * with 1; Sequence, Spawn and Repeat call update directly, so these actions behave the same inside
 * them. The progress value is ignored here, which means a second update does the work again.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace eng {
namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

void ActionInstant::step(float) {
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so it is skipped.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

void CallFuncN::update(float) {
    // The function receives target_ as it stands, which is null if the action was not started.
    if (function_) function_(target_);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    // Removing the node may stop this action and clear target_, so nothing after this call should
    // use it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace eng
