#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"
#include "ui/widgets/CSpriteInterface.h"

namespace eng {
class LayerColor;
class Sprite;
}  // namespace eng
class CSpriteImage;
class CSpriteLabel;

// The waiting lock: a veil, a background picture, a waiting text with moving
// dots and a spinner, claiming every touch while the system waits for a server
// answer. Destroying it posts "ccNd_CSpriteLockRemove".
class CSpriteLock : public eng::Layer, public CSpriteInterface {
public:
    static constexpr int kTouchPriority = -137;
    static constexpr int kVeilTag = 1;
    static constexpr int kTextTag = 2;
    static constexpr int kSpinnerTag = 3;
    static constexpr int kSpinnerColumns = 4;
    static constexpr int kSpinnerRows = 3;
    static constexpr float kSpinnerFrameSeconds = 0.1f;

    static CSpriteLock* spriteLock(const std::string& text, float width, float height);
    // With a veil of that colour and no background picture.
    static CSpriteLock* spriteLock(const std::string& text, const eng::Color3B& color, float width,
                                   float height);
    ~CSpriteLock() override;

    // The new text keeps the dots going.
    void setLockString(const std::string& text);
    void setLogoFontFile(const std::string& picture);
    void setLockColor(const eng::Color3B& color, float width, float height);
    void setLockBack();
    void setLockSprite(const std::string& text);

    eng::LayerColor* getVeil() const { return veil_; }
    eng::Sprite* getBackground() const { return background_; }
    CSpriteLabel* getWaitLabel() const { return waitLabel_; }
    eng::Sprite* getSpinner() const { return spinner_; }
    CSpriteImage* getLogo() const { return logo_; }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch) override;

    CSpriteLock() = default;

private:
    static CSpriteLock* make();
    void placeText();
    void fitBackground();
    void addSpinner();

    eng::LayerColor* veil_ = nullptr;  // children
    eng::Sprite* background_ = nullptr;
    bool backgroundTurned_ = false;  // its frame is stored turned in its atlas
    CSpriteLabel* waitLabel_ = nullptr;
    CSpriteImage* logo_ = nullptr;
    eng::Sprite* spinner_ = nullptr;
};
