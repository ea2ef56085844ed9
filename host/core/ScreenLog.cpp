/*
 * Reads the running scene and the frame manager into a small state that can be compared and
 * printed. Screens are named by the C++ class of the scene's direct children, so the result
 * follows the code's class names. Nothing is kept between calls; noticing a change is left to the
 * caller.
 */
#include "host/core/ScreenLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameManager.h"

namespace fishhost {

namespace {

std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free; if it fails, the mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string childrenOf(const eng::Scene* scene) {
    std::string names;
    if (scene)
        for (const eng::Node* child : scene->getChildren())
            names += (names.empty() ? "" : " ") + className(*child);
    return names.empty() ? "nothing" : names;
}

}  // namespace

std::string ScreenState::describe() const {
    return "fade " + fade + ", shown " + shown + ", root layer " + rootLayer +
           (lock ? ", lock up" : ", no lock");
}

ScreenState currentScreen() {
    ScreenState state;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    const eng::Scene* drawn = running;
    state.fade = "none";
    if (auto* fade = dynamic_cast<eng::TransitionFade*>(running)) {
        // A fade shows the old scene in its first half; from exactly 0.5 on, the new scene counts
        // as drawn.
        const bool overOld = fade->getProgress() < 0.5f;
        state.fade = overOld ? "out" : "in";
        drawn = overOld ? fade->getOutScene() : fade->getInScene();
    }
    state.shown = childrenOf(drawn);
    CFrameManager* frame = CFrameManager::shareManager();
    state.rootLayer = frame->getRootLayer() ? className(*frame->getRootLayer()) : "none";
    const eng::Node* lock = frame->getLock();
    // A lock that exists but has no parent is not in a scene tree, so it does not count as up.
    state.lock = lock && lock->getParent();
    return state;
}

}  // namespace fishhost
