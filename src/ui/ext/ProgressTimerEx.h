#pragma once

#include "engine/base/Color.h"
#include "engine/draw/ProgressTimer.h"

// A progress timer whose colour can shade from its colour at the time a target
// colour is given to that target colour as the progress moves (ProgressToEx).
class ProgressTimerEx : public eng::ProgressTimer {
public:
    // A timer showing `sprite`, coloured green; null without a sprite.
    static ProgressTimerEx* createEx(eng::Sprite* sprite);

    // Sets the colour to shade towards, from the sprite's colour now; shading starts.
    void setColor(const eng::Color3B& color) override;
    // With shading on, colours the sprite at fraction t of the way from the start
    // colour to the target, truncating each channel (kept within 0..255).
    void setPercentageColor(float t);

    bool isShading() const { return shading_; }
    const eng::Color3B& getStartColor() const { return startColor_; }
    const eng::Color3B& getEndColor() const { return endColor_; }

private:
    eng::Color3B startColor_;
    eng::Color3B endColor_;
    bool shading_ = false;
};
