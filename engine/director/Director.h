#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextInputDispatcher;
class TouchDispatcher;

// How the design canvas is fitted to the window (the numbers are the engine's policy values).
enum class ResolutionPolicy {
    ExactFit = 0,  // stretch each axis; distorts
    NoBorder = 1,  // fill the window, cropping the longer side; nothing distorts
    ShowAll = 2,   // show the whole canvas, with bars
};

// The frame loop and the top of the scene graph. The host (or a test) calls
// step(dt) once per frame; nothing here reads the wall clock. Process-wide.
class Director {
public:
    static Director* getInstance();
    static void destroyInstance();
    // True when the instance exists; lets destructors skip recreating it.
    static bool hasInstance();

    // Scenes. The first scene starts at once; later changes take effect during
    // the next frame step, after the schedules have run, so no node is released
    // while its own callback is running.
    void runWithScene(Scene* scene);
    // A transition scene (TransitionFade) keeps the old scene running until it ends.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Ends the running scene and stops the loop at the next frame step.
    void end();

    // Window and resolution.
    // The window in pixels (default 1024 x 640). Until a design size is set it is also the win size.
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    const Size& getWinSize() const { return designSize_; }
    const Size& getVisibleSize() const { return visibleSize_; }
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Window pixel (origin top-left) to design point (origin bottom-left).
    Vec2 convertToGL(const Vec2& framePoint) const;
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // Design points (origin bottom-left) to frame pixels (origin bottom-left) under
    // the policy: the canvas centred at the policy's scale, so no-border crops the
    // longer side, show-all leaves bars and exact-fit stretches each axis.
    AffineTransform getCanvasToFrameTransform() const;

    // Drawing. With a renderer installed, every frame step ends with a frame of
    // it: the running scene visited between beginFrame and endFrame. Not owned;
    // null (the default) draws nothing. The host owns its renderer and removes it
    // before destroying it.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    // The frame loop.
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // Paused: schedules and actions stand still; main-thread tasks still run.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // One frame: schedules and actions, main-thread tasks, scene change, drawing
    // (with a renderer), then the autorelease pool is drained. Does nothing while stopped.
    void step(float dt);
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    TextInputDispatcher* getTextInputDispatcher() const { return textInputDispatcher_.get(); }

private:
    Director();
    ~Director();

    void applyNextScene();
    void enterScene(Scene* scene);
    void leaveScene(Scene* scene, bool cleanup);
    void purge();
    void updateResolution();
    void drawFrame();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<TextInputDispatcher> textInputDispatcher_;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool cleanupOldScene_ = true;
    bool endPending_ = false;

    Size frameSize_{1024, 640};
    Size designSize_{1024, 640};
    Size visibleSize_{1024, 640};
    Vec2 visibleOrigin_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool designSet_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float contentScaleFactor_ = 1;
    Renderer* renderer_ = nullptr;
    Color4F clearColor_{0, 0, 0, 1};

    bool animating_ = true;
    bool paused_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
};

}  // namespace eng
