/*
 * Adapts the engine's scroll view so that rows are looked up and removed in its container, and
 * touches are registered at a fixed priority. That priority is stored by init and read back by
 * registerWithTouchDispatcher.
 */
#include "ui/ext/ScrollViewEx.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

ScrollViewEx* ScrollViewEx::scrollViewEx() {
    auto* view = new ScrollViewEx();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollViewEx::init() {
    if (!ScrollView::init()) return false;
    // Set after the base init, so that a priority set there cannot replace it.
    setTouchPriority(kTouchPriority);
    return true;
}

void ScrollViewEx::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void ScrollViewEx::removeChildByTag(int tag, bool cleanup) {
    if (eng::Node* container = getContainer()) container->removeChildByTag(tag, cleanup);
}

eng::Node* ScrollViewEx::getChildCellByTag(int tag) const {
    eng::Node* container = getContainer();
    // Null both when there is no container and when no row has the tag.
    return container ? container->getChildByTag(tag) : nullptr;
}

void ScrollViewEx::resetScrollView() {
    if (eng::Node* container = getContainer()) container->removeAllChildren();
}

void ScrollViewEx::setScrollTop() {
    eng::Size view = getViewSize();
    eng::Size content = getContentSize();
    // A view 400 high over content 1000 high gives y = -600; content only 300 high gives +100.
    // Equal widths leave x at 0.
    setContentOffset(eng::Vec2(view.width - content.width, view.height - content.height), false);
}

void ScrollViewEx::setLayoutDirection(int direction) {
    if (direction == 1)
        setDirection(eng::ScrollViewDirection::VERTICAL);
    else if (direction == 2)
        setDirection(eng::ScrollViewDirection::HORIZONTAL);
    else
        setDirection(eng::ScrollViewDirection::BOTH);
}
