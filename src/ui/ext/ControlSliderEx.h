#pragma once

#include "engine/ui/ControlSlider.h"
#include "ui/widgets/CSpriteInterface.h"

// A slider control that carries a layout name.
class ControlSliderEx : public eng::ControlSlider, public CSpriteInterface {
public:
    static ControlSliderEx* controlSliderEx();

    // Initialises with the three pictures; false (the slider stays empty) when one is missing.
    bool initWithPictures(eng::Sprite* background, eng::Sprite* progress, eng::Sprite* thumb);
    // Minimum 0, maximum 1.
    void setDefaultValue();

    ControlSliderEx() = default;
};
