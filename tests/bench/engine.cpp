// Frame-step and touch-dispatch costs of the engine core, with an empty frame as the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

eng::Scene* freshScene() {
    eng::ResetRegistry::resetAll();
    auto* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    return scene;
}

void BM_EmptyFrameStep(benchmark::State& state) {
    freshScene();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(1.0f / 60);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_EmptyFrameStep);

void BM_FrameStepNodesWithActions(benchmark::State& state) {
    eng::Scene* scene = freshScene();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* node = eng::Node::create();
        node->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 360)));
        scene->addChild(node);
    }
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_FrameStepNodesWithActions)->Arg(2000);

// Nobody claims but the last, so a touch visits every delegate on began and
// is looked up in every claim list on end.
class Bystander : public eng::TargetedTouchDelegate {
public:
    explicit Bystander(bool claims) : claims_(claims) {}
    bool ccTouchBegan(eng::Touch*) override { return claims_; }

private:
    bool claims_;
};

// The same as an engine object, as layers and buttons are: each is held for the
// length of its calls.
class RefBystander : public eng::Ref, public Bystander {
public:
    using Bystander::Bystander;
};

template <typename Delegate>
void touchThrough(benchmark::State& state) {
    eng::ResetRegistry::resetAll();
    eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
    std::vector<std::unique_ptr<Delegate>> delegates;
    for (int64_t i = 0; i < state.range(0); ++i) {
        delegates.push_back(std::make_unique<Delegate>(i + 1 == state.range(0)));
        dispatcher->addTargetedDelegate(delegates.back().get(), static_cast<int>(i) - 300, true);
    }
    for (auto _ : state) {
        dispatcher->touchBegan(1, {100, 100});
        dispatcher->touchEnded(1, {100, 100});
    }
    dispatcher->removeAllDelegates();
    eng::ResetRegistry::resetAll();
}

void BM_TouchThroughTargetedDelegates(benchmark::State& state) {
    touchThrough<Bystander>(state);
}
BENCHMARK(BM_TouchThroughTargetedDelegates)->Arg(200);

void BM_TouchThroughTargetedRefDelegates(benchmark::State& state) {
    touchThrough<RefBystander>(state);
}
BENCHMARK(BM_TouchThroughTargetedRefDelegates)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
