#include "engine/director/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {
namespace {

constexpr double kTimeEpsilon = 1e-5;
const char* const kTickKey = "eng.transition";

}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    inScene_ = scene;
    duration_ = std::max(0.0f, duration);
    return true;
}

float TransitionScene::getProgress() const {
    if (finished_ || duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

// Both scenes run while the transition plays: the new one has entered (its
// screens set up and listening), the old one is on its way out. Touches wait
// for the end, so a second tap on the old screen cannot act twice.
void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (outScene_) outScene_->dispatchExitTransitionDidStart();
    inScene_->dispatchEnter();
    elapsed_ = 0;
    finished_ = false;
    schedule([this](float dt) { tick(dt); }, kTickKey);
}

void TransitionScene::tick(float dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    unschedule(kTickKey);
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    // The old scene leaves with the transition (finished or cut short).
    RefPtr<Scene> out = std::move(outScene_);
    outScene_ = nullptr;
    if (out) {
        out->dispatchExit();
        out->cleanup();
    }
    // Cut short by another scene: the new scene is dropped too. Finished, it stays
    // running and the director completes its entry.
    if (!finished_ && inScene_->isRunning()) {
        inScene_->dispatchExit();
        inScene_->cleanup();
    }
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (outScene_) outScene_->visit(renderer, parentToWorld);
    if (inScene_->isRunning()) inScene_->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->color_ = color;
    transition->autorelease();
    return transition;
}

uint8_t TransitionFade::getFadeOpacity() const {
    const float progress = getProgress();
    const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    return static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    Scene* shown = getProgress() < 0.5f ? getOutScene() : getInScene();
    if (shown && shown->isRunning()) shown->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
    const Size& canvas = Director::getInstance()->getWinSize();
    const Color4B cover(color_, getFadeOpacity());
    drawQuad(renderer, nullptr, BlendFunc(), parentToWorld,
             {Vec2(0, 0), Vec2(canvas.width, 0), Vec2(0, canvas.height), Vec2(canvas.width, canvas.height)},
             {}, {cover, cover, cover, cover});
}

}  // namespace eng
