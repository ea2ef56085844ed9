/*
 * Takes the director through a fade and then a plain scene change, and checks what currentScreen()
 * reports at each stage. Frames are stepped by hand, so each check depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "host/core/ScreenLog.h"
#include "protocol/CFrameManager.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using ScreenLogTest = fishtest::EngineTest;

// What --log-screens tells: the fade's half, the drawn scene's screens, the root layer, the lock.
TEST_F(ScreenLogTest, TellsTheFadesHalvesTheScreensDrawnTheRootLayerAndTheLock) {
    CFrameManager* frame = GetFrameManager();
    frame->setRootScene(eng::Scene::create());
    frame->setRootLayer(eng::Layer::create());
    fishtest::stepFrames(1);
    EXPECT_EQ(fishhost::currentScreen().describe(),
              "fade none, shown eng::Layer, root layer eng::Layer, no lock");
    // Set only after the first description was checked, which expects no lock.
    frame->setLockScreenString("稍候", 1);
    EXPECT_TRUE(fishhost::currentScreen().lock);

    eng::Scene* next = eng::Scene::create();
    next->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)));
    // The fade lasts 2 seconds, half out and half in. Counted from here, frame 1 is in the first
    // half with the old layer still drawn, frame 61 in the second with the new one, and frame 121
    // past the end.
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(2, next));
    fishtest::stepFrames(1);
    const fishhost::ScreenState out = fishhost::currentScreen();
    EXPECT_EQ(out.fade, "out");
    EXPECT_EQ(out.shown, "eng::Layer");
    fishtest::stepFrames(60);
    const fishhost::ScreenState in = fishhost::currentScreen();
    EXPECT_EQ(in.fade, "in");
    EXPECT_EQ(in.shown, "eng::LayerColor");
    fishtest::stepFrames(60);
    EXPECT_EQ(fishhost::currentScreen().fade, "none");

    // A scene without children has no screen to name, so the answer is a word and not an empty
    // string.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    fishtest::stepFrames(1);
    EXPECT_EQ(fishhost::currentScreen().shown, "nothing");
}

}  // namespace
