#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Control.h"

namespace eng {

// A horizontal slider: a background track, a progress sprite cut to the value
// and a thumb. Touching the track or the thumb and dragging sets the value
// from the finger's x; every change of the value sends CONTROL_EVENT_VALUE_CHANGED.
class ControlSlider : public Control {
public:
    // Null, with a log line, when a picture is missing.
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    // Clamped to the allowed range (by default the whole of minimum..maximum).
    void setValue(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return maximum_; }
    void setMinimumAllowedValue(float value) { minimumAllowed_ = value; }
    void setMaximumAllowedValue(float value) { maximumAllowed_ = value; }
    void setEnabled(bool enabled) override;

    Sprite* getBackgroundSprite() const { return background_.get(); }
    Sprite* getProgressSprite() const { return progress_.get(); }
    Sprite* getThumbSprite() const { return thumb_.get(); }
    // The value a point in the slider's space stands for.
    float valueForLocation(Vec2 location) const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;

private:
    void layoutValue();

    RefPtr<Sprite> background_, progress_, thumb_;
    Rect progressFullRect_;
    float value_ = 0;
    float minimum_ = 0, maximum_ = 1;
    float minimumAllowed_ = 0, maximumAllowed_ = 1;
};

}  // namespace eng
