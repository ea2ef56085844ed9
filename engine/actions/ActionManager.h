#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace eng {

class Action;
class Node;

// Steps every running action once per frame. A target with actions is retained
// until its last action is gone. Safe when a step starts or stops actions of any
// node, or removes its own node from the scene. Owned by the Director.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once; a paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    // Removing stops the action (its stop() runs), then releases it.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;  // a null slot is an action removed mid-frame
        bool paused = false;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    void removeSlot(Element& element, size_t index);
    void stepElement(Element& element, float dt);
    void sweep();

    std::vector<Element*> elements_;  // in order of first action
    std::unordered_map<const Node*, Element*> byTarget_;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
