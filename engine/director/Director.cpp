/*
 * Drives the engine frame by frame and switches between scenes. Once a scene is on the stack,
 * replacing, pushing or popping only edits the stack and sets nextScene_; step() applies the
 * change after the scheduled callbacks and before drawing. end() likewise sets a flag that makes
 * the next step purge everything instead of running a frame. The window and design sizes feed
 * updateResolution(), whose scales serve both drawing and the conversion of window points.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TextInputDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

Director* g_director = nullptr;

bool isTransition(Scene* scene) {
    return dynamic_cast<TransitionScene*>(scene) != nullptr;
}

}  // namespace

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
        // Registered at each creation, because resetAll() removes an entry before running it and a
        // later getInstance() builds a new director.
        ResetRegistry::add(&Director::destroyInstance);
    }
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    g_director->purge();
    // Drained while g_director is still set, so objects dying here still find an instance.
    AutoreleasePool::getInstance().clear();
    Director* director = g_director;
    g_director = nullptr;  // nodes released from here on skip the engine
    delete director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      textInputDispatcher_(std::make_unique<TextInputDispatcher>()) {
    ActionManager* actions = actionManager_.get();
    // Scheduled only here, so unscheduleAll() has to spare this priority, or actions would stand
    // still after a purge.
    scheduler_->scheduleUpdate(actions, Scheduler::kPrioritySystem,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    // Actions hold their nodes; let them go while the scheduler still exists.
    actionManager_.reset();
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || !sceneStack_.empty()) {
        Log::error("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    cleanupOldScene_ = true;
    animating_ = true;
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Only the top changes: with A below B, replacing by C leaves A below C, and a later
    // popScene() returns to A.
    sceneStack_.back() = scene;
    nextScene_ = scene;
    cleanupOldScene_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    // The covered scene stays in the stack and may be entered again, so it is not cleaned up.
    cleanupOldScene_ = false;
}

void Director::popScene() {
    if (sceneStack_.size() <= 1) {
        end();
        return;
    }
    sceneStack_.pop_back();
    nextScene_ = sceneStack_.back();
    cleanupOldScene_ = true;
}

void Director::end() {
    endPending_ = true;
}

void Director::enterScene(Scene* scene) {
    scene->dispatchEnter();
    scene->dispatchEnterTransitionDidFinish();
}

void Director::leaveScene(Scene* scene, bool cleanup) {
    scene->dispatchExit();
    if (cleanup) scene->cleanup();
}

// A plain scene followed by a plain scene is left before the new one enters. A plain scene
// followed by a transition is not left but handed over as its out scene. A transition that is
// followed by anything else is left with cleanup, even on a push.
void Director::applyNextScene() {
    // Emptied before any scene callback runs, so a change requested during enter or exit stays in
    // nextScene_ for a later step.
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_ = nullptr;
    // This reference keeps the old scene alive after runningScene_ is overwritten, until
    // setOutScene() has received it.
    RefPtr<Scene> old = runningScene_;
    const bool nextIsTransition = isTransition(next.get());
    const bool oldIsTransition = isTransition(old.get());
    if (old && old != next) {
        // Under a transition the old scene keeps running; the transition ends it.
        if (!nextIsTransition || oldIsTransition) leaveScene(old.get(), cleanupOldScene_ || oldIsTransition);
    }
    runningScene_ = next;
    // A push and a pop within one frame lead back to the running scene, which is then neither left
    // nor entered again.
    if (!next || old == next) return;
    if (nextIsTransition) {
        static_cast<TransitionScene*>(next.get())->setOutScene(oldIsTransition ? nullptr : old.get());
        next->dispatchEnter();
    } else {
        enterScene(next.get());
    }
}

void Director::purge() {
    endPending_ = false;
    nextScene_ = nullptr;
    if (runningScene_) leaveScene(runningScene_.get(), true);
    for (auto& scene : sceneStack_) {
        // The running scene is usually in the stack too and was cleaned up above, so it is skipped
        // here.
        if (scene != runningScene_) scene->cleanup();
    }
    sceneStack_.clear();
    runningScene_ = nullptr;
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    // Later steps return early until runWithScene() or startAnimation() sets this again.
    animating_ = false;
}

// ---- window and resolution

void Director::setFrameSize(const Size& size) {
    frameSize_ = size;
    if (!designSet_) designSize_ = size;  // until a design size is given, the canvas is the window
    updateResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        Log::error("setDesignResolutionSize: bad size %gx%g", width, height);
        return;
    }
    designSize_ = {width, height};
    designSet_ = true;
    policy_ = policy;
    updateResolution();
}

void Director::updateResolution() {
    // An empty size keeps the previous scales and avoids a division by zero.
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || designSize_.width <= 0 || designSize_.height <= 0)
        return;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    if (policy_ == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::NoBorder) {
        visibleSize_ = {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    } else {
        visibleSize_ = designSize_;
    }
    visibleOrigin_ = {(designSize_.width - visibleSize_.width) / 2,
                      (designSize_.height - visibleSize_.height) / 2};
}

AffineTransform Director::getCanvasToFrameTransform() const {
    // The canvas is centred in the window at the scale of the policy.
    const float left = (frameSize_.width - designSize_.width * scaleX_) / 2;
    // Negative when the canvas is cropped: the no-border example gives (600 - 900) / 2 = -150,
    // which puts design y 100 at frame y 0.
    const float bottom = (frameSize_.height - designSize_.height * scaleY_) / 2;
    return {scaleX_, 0, 0, scaleY_, left, bottom};
}

// Inverts the canvas transform after flipping y. In the no-border example the window's top edge, y
// = 0, becomes (600 - 0 + 150) / 1.5 = 500, the top of the visible area.
Vec2 Director::convertToGL(const Vec2& framePoint) const {
    const AffineTransform toFrame = getCanvasToFrameTransform();
    return {(framePoint.x - toFrame.tx) / toFrame.a,
            (frameSize_.height - framePoint.y - toFrame.ty) / toFrame.d};
}

// ---- frame loop

void Director::step(float dt) {
    // Tested before animating_, so end() also takes effect while the loop is stopped.
    if (endPending_) {
        purge();
        AutoreleasePool::getInstance().clear();
        return;
    }
    if (!animating_) return;
    deltaTime_ = std::max(0.0f, dt);
    ++totalFrames_;
    if (!paused_) scheduler_->update(deltaTime_);
    scheduler_->runMainThreadTasks();
    if (nextScene_) applyNextScene();
    if (renderer_) drawFrame();
    // Drained last, so objects autoreleased during the frame survive until it has been drawn.
    AutoreleasePool::getInstance().clear();
}

void Director::drawFrame() {
    renderer_->beginFrame(static_cast<int>(std::lround(frameSize_.width)),
                          static_cast<int>(std::lround(frameSize_.height)), getCanvasToFrameTransform(),
                          clearColor_);
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform());
    renderer_->endFrame();
}

}  // namespace eng
