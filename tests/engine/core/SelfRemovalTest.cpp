#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using namespace eng;

// A layer whose parent is its only owner and that leaves the scene from its own
// callbacks, then goes on using its members, as a closing dialog does.
class LeavingLayer : public Layer {
public:
    ENG_CREATE_FUNC(LeavingLayer)

    bool ccTouchBegan(Touch*) override {
        if (leaveOnBegan) leave();
        return true;
    }
    void ccTouchEnded(Touch*) override { leave(); }
    void keyBackClicked() override { leave(); }
    void update(float) override { leave(); }

    void leave() {
        ++leaves;
        removeFromParent();
        ++calls;  // still this object's memory
    }

    bool leaveOnBegan = false;
    int calls = 0;
    static inline int leaves = 0;
};

class SelfRemovalTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        fishtest::stepFrames(1);
        layer = LeavingLayer::create();
        scene->addChild(layer);
        fishtest::stepFrames(1);  // the autorelease pool lets go: the scene owns it now
    }
    Scene* scene = nullptr;
    LeavingLayer* layer = nullptr;
};

// Each way a layer can leave from inside a call the engine makes to it; under the
// address sanitizer a freed layer shows up as a use after free.
TEST_F(SelfRemovalTest, LayerOutlivesItsOwnCallbackAndIsFreedAfter) {
    enum How { TouchBegan, TouchEnded, BackKey, Update, Timer };
    for (How how : {TouchBegan, TouchEnded, BackKey, Update, Timer}) {
        SCOPED_TRACE(how);
        if (!layer) {
            layer = LeavingLayer::create();
            scene->addChild(layer);
            fishtest::stepFrames(1);
        }
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->leaveOnBegan = how == TouchBegan;
        auto* director = Director::getInstance();
        switch (how) {
            case TouchBegan:
            case TouchEnded:
                director->getTouchDispatcher()->touchBegan(1, {10, 10});
                director->getTouchDispatcher()->touchEnded(1, {10, 10});
                break;
            case BackKey:
                director->getKeypadDispatcher()->dispatchKeypad(KeyBack);
                break;
            case Update:
                layer->scheduleUpdate();
                fishtest::stepFrames(1);
                break;
            case Timer:
                layer->schedule([l = layer](float) { l->leave(); }, "leave");
                fishtest::stepFrames(1);
                break;
        }
        EXPECT_EQ(LeavingLayer::leaves, 1);
        LeavingLayer::leaves = 0;
        EXPECT_TRUE(scene->getChildren().empty());
        EXPECT_EQ(director->getTouchDispatcher()->findHandler(layer), nullptr);
        layer = nullptr;
        fishtest::stepFrames(2);
    }
}

}  // namespace
