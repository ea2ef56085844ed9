#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace eng {

// A scene that leads from the running scene to a new one over a duration. Hand
// it to Director::replaceScene. When it starts, the old scene gets
// onExitTransitionDidStart and the new one onEnter; both run while it plays and
// touches are not dispatched. When it ends, the old scene exits and the new one
// gets onEnterTransitionDidFinish.
class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    // Called by the director when the transition takes over from `scene`.
    void setOutScene(Scene* scene) { outScene_ = scene; }

    void onEnter() override;
    void onExit() override;
    // Draws the old scene, then the new one (while running), then its own children.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* scene);

private:
    void tick(float dt);
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Fades the old scene out to a colour and the new one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    const Color3B& getFadeColor() const { return color_; }
    // The fade colour's opacity now: rising to full over the first half (over the
    // old scene), falling to none over the second (over the new one).
    uint8_t getFadeOpacity() const;

    // One of the scenes, then the fade colour over the whole canvas.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    TransitionFade() = default;
    Color3B color_;
};

}  // namespace eng
