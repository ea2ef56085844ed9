#pragma once

#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace uitest {

// A running scene on a screen of the given size, with the UI fixtures as the asset folder.
class UiTest : public fishtest::EngineTest {
protected:
    void SetUp() override;
    // Sets the frame size and runs the screen adaptation for the 1024 x 640 canvas.
    void useScreen(float width, float height);
    eng::Scene* scene() const { return scene_; }
    eng::TouchDispatcher& touches() const;
    static std::string dataPath(const std::string& name);

private:
    eng::Scene* scene_ = nullptr;
};

}  // namespace uitest
