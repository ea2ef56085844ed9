/*
 * Keeps one heap-allocated Element per node with live actions, reachable through the frame-order
 * list elements_ and the lookup map byTarget_. While update() walks the list, updating_ is above
 * zero and removals only clear slots, mark elements and set dirty_. sweep() runs once updating_ is
 * back at zero; it deletes emptied elements and releases their nodes. A removed element leaves
 * byTarget_ at once, so a node that gets a new action in the same frame gets a second Element with
 * its own retain.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Also true for a vector with no slots at all, which is what remains after the last action is
// erased outside a frame.
bool allEmpty(const std::vector<RefPtr<Action>>& actions) {
    return std::none_of(actions.begin(), actions.end(), [](const auto& a) { return bool(a); });
}

// An action without a target is skipped, so one that has already lost its target is not stopped
// again.
void stopIfRunning(Action* action) {
    if (action && action->getTarget()) action->stop();
}

}  // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    // The paused argument counts only here; a node that already has an element keeps its current
    // pause state. The retain is paired with the release in sweep().
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        target->retain();
        elements_.push_back(element);
        byTarget_[target] = element;
    }
    if (std::find(element->actions.begin(), element->actions.end(), RefPtr<Action>(action)) !=
        element->actions.end()) {
        Log::error("runAction: the action is already running on this node");
        return;
    }
    // Stored before it starts, so code run by startWithTarget() can already find or remove the
    // action through the manager.
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Drops one action. Mid-frame the slot is only cleared (the frame is walking the
// list); the sweep after the frame compacts it.
void ActionManager::removeSlot(Element& element, size_t index) {
    // The local reference keeps the action alive until its stop() has run, although its slot is
    // cleared first.
    RefPtr<Action> action = std::move(element.actions[index]);
    element.actions[index] = nullptr;
    if (updating_ > 0) {
        dirty_ = true;
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The element is retired before stop() runs, so an action started on this node from inside
    // stop() gets a fresh element instead of one about to be deleted.
    if (allEmpty(element.actions) && !element.removed) {
        element.removed = true;
        byTarget_.erase(element.target);
        dirty_ = true;
    }
    stopIfRunning(action.get());
    // Outside a frame this may delete the element, so callers must not touch it after removeSlot()
    // returns. Within stepElement() updating_ is above zero and the element survives.
    if (updating_ == 0 && dirty_) sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Holds the references until the function ends, so stop() runs on live actions after the
    // bookkeeping is finished.
    std::vector<RefPtr<Action>> stopped;
    if (updating_ > 0) {
        // Keep the vector's size; the frame may be walking it right now.
        for (auto& slot : element->actions) stopped.push_back(std::exchange(slot, nullptr));
    } else {
        stopped.swap(element->actions);
    }
    element->removed = true;
    byTarget_.erase(target);
    dirty_ = true;
    for (auto& action : stopped) stopIfRunning(action.get());
    if (updating_ == 0) sweep();
}

void ActionManager::removeAllActions() {
    // Targets are collected first because, outside a frame, each removal sweeps and thereby
    // changes elements_.
    std::vector<Node*> targets;
    for (Element* element : elements_) {
        if (!element->removed) targets.push_back(element->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
    if (updating_ == 0) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& action : element->actions) {
        if (action && action->getTag() == tag) return action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const auto& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::stepElement(Element& element, float dt) {
    for (size_t i = 0; i < element.actions.size(); ++i) {
        // A counted copy, because the step may clear this slot or make the vector grow and move
        // its storage.
        RefPtr<Action> action = element.actions[i];
        if (!action) continue;
        action->step(dt);
        // The step may have removed this action, or every action of the node.
        if (i < element.actions.size() && element.actions[i] == action && action->isDone())
            removeSlot(element, i);
        // A step that pauses its own node also holds back the node's later actions in this frame.
        if (element.removed || element.paused) return;
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // Elements appended during the walk wait for the next frame: with 3 elements at the start, a
    // fourth added by a step is not visited. Indices stay valid because the list shrinks only in
    // sweep(). An action added to the element being stepped is still reached, since stepElement()
    // rereads the size.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* element = elements_[i];
        if (!element->removed && !element->paused) stepElement(*element, dt);
    }
    --updating_;
    if (updating_ == 0 && dirty_) sweep();
}

void ActionManager::sweep() {
    // Cleared first, so removals triggered by the releases below can request a new sweep.
    dirty_ = false;
    std::vector<Node*> released;
    for (Element*& element : elements_) {
        std::erase_if(element->actions, [](const auto& a) { return !a; });
        if (!element->removed && !element->actions.empty()) continue;
        if (!element->removed) byTarget_.erase(element->target);
        released.push_back(element->target);
        delete element;
        element = nullptr;
    }
    // Deleted elements leave the list before any node is released, so a nested sweep never sees a
    // null entry.
    std::erase(elements_, nullptr);
    // Last: a release may destroy the node, whose destructor calls back in here.
    for (Node* target : released) target->release();
}

}  // namespace eng
