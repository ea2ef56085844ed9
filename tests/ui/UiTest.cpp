/*
 * Prepares the UI tests' shared surroundings: the asset folder first, then the screen, then a new
 * scene handed to the director.
 */
#include "UiTest.h"

#include "app/AutoScreen.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace uitest {

void UiTest::SetUp() {
    EngineTest::SetUp();
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/ui");
    // The canvas stays 1024 x 640 whatever frame size a test passes to this method later.
    useScreen(1024, 640);
    scene_ = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene_);
}

void UiTest::useScreen(float width, float height) {
    eng::Director::getInstance()->setFrameSize(eng::Size(width, height));
    CAutoScreen::SetSceneResolute(1024, 640);
}

eng::TouchDispatcher& UiTest::touches() const {
    return *eng::Director::getInstance()->getTouchDispatcher();
}

std::string UiTest::dataPath(const std::string& name) {
    return std::string(FISH_TEST_DATA "/ui/") + name;
}

}  // namespace uitest
