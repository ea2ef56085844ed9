#pragma once

#include <string>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace uitest {

// A running scene on a 1024 x 640 canvas, the draw fixtures as resources, and
// touch and frame helpers.
class UiTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(std::string(FISH_TEST_DATA) + "/draw");
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(1024, 640));
        director->setDesignResolutionSize(1024, 640, eng::ResolutionPolicy::NoBorder);
        scene = eng::Scene::create();
        director->runWithScene(scene);
    }
    static eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(dt);
    }
    // A press, moves in `steps` equal parts (one frame each), and a release.
    static void drag(eng::Vec2 from, eng::Vec2 to, int steps) {
        touches()->touchBegan(1, from);
        for (int i = 1; i <= steps; ++i) {
            touches()->touchMoved(1,
                                  from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        touches()->touchEnded(1, to);
    }

    eng::Scene* scene = nullptr;
};

}  // namespace uitest
