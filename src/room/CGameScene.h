#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "ui/layout/CParseLayer.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

// The room's play field: the sea background, the animated water, and (added by
// the room controller) the fish, bullet, cannon, lock-on and coin layers. It
// records the last touch (the cannons aim there), picks a lock-on target while
// the lock-fish skill waits for one, and runs the scene change: a new
// background slides in behind a wave, the music changes and the fish that were
// there when the change began leave. Main thread only.
class CGameScene : public CParseLayer {
public:
    static constexpr const char* kCurrentName = "current_scene";
    static constexpr const char* kFirstBackground = "Scene/bg1.jpg";
    static constexpr const char* kFirstMusic = "FishSounds/bgm/bg_00.ogg";
    static constexpr const char* kWaveSound = "FishSounds/effect/wave.ogg";
    static constexpr const char* kWaveAnimation = "Animation scene_wave";
    static constexpr int kWaveTag = 3;
    static constexpr const char* kWaveName = "scene_wave";  // what scripted runs wait for
    static constexpr int kInitialStyle = 3;
    static constexpr int kStyleCount = 3;
    static constexpr float kSlideSpeed = 720;  // design points per second
    static constexpr float kWaveInset = 100;
    static constexpr int kWaterFrames = 16;
    static constexpr float kWaterFrameSeconds = 0.125f;
    static constexpr uint8_t kWaterOpacity = 220;
    static constexpr int kWaterZOrder = 2;
    static constexpr int kSlideZOrder = 2;

    // One scene change while its background slides: its own wave sound and the
    // fish that were there when it began.
    struct SceneChange {
        eng::RefPtr<eng::Sprite> background;
        unsigned waveEffect = 0;
        uint64_t fishMark = 0;
    };

    static CGameScene* create();
    ~CGameScene() override;

    void SetSwitchSceneStyle();
    void SetSwitchSceneStyleEnded(eng::Node* background);
    void removeAllFish();
    // Back to the field as it was made: the scene changes under way go with
    // their wave sounds, the first background and its music return, nothing
    // is turned or touched, and the session knows the field again. The water
    // and the layers the room added stay.
    void restoreFirstScene();
    void resetGameView() {}
    void LoadGameResource() {}

    bool ccTouchBegan(eng::Touch* touch) override;
    void cleanup() override;
    void ccTouchMoved(eng::Touch*) override {}
    void ccTouchEnded(eng::Touch*) override {}

    int getBackgroundStyle() const { return style_; }
    eng::Sprite* getCurrentBackground() const;
    eng::Sprite* getWater() const { return water_; }
    const std::vector<SceneChange>& getSceneChanges() const { return changes_; }
    bool getTouchFlag() const { return touched_; }
    void setTouchFlag(bool touched) { touched_ = touched; }
    const eng::Vec2& getTouchPoint() const { return touchPoint_; }

    // Picture and music of a background style (0 .. 2).
    static std::string backgroundFile(int style);
    static std::string musicFile(int style);
    // Picture of a water frame (1 .. 16).
    static std::string waterFile(int frame);
    // How long a new background slides in on a field `width` points wide.
    static float slideSeconds(float width) { return width / kSlideSpeed; }

protected:
    CGameScene() = default;
    bool init() override;

private:
    void initGameView();
    void addFirstBackground();
    void addWater();
    void loadWaterFrames();
    void animateWater(const std::vector<eng::RefPtr<eng::Texture2D>>& textures);
    eng::Sprite* addWave(eng::Sprite* background, bool turned);
    void pickLockTarget(const eng::Vec2& point);

    int style_ = kInitialStyle;
    bool touched_ = false;
    eng::Vec2 touchPoint_{-1, -1};
    eng::Sprite* water_ = nullptr;  // a child
    std::vector<SceneChange> changes_;
};
