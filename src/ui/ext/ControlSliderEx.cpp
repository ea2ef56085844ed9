/*
 * Makes sliders in two steps: controlSliderEx returns an autoreleased one without pictures, and
 * initWithPictures, called later, refuses an incomplete set before the engine's initialiser sees
 * it.
 */
#include "ui/ext/ControlSliderEx.h"

ControlSliderEx* ControlSliderEx::controlSliderEx() {
    auto* slider = new ControlSliderEx();
    if (!slider->init()) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool ControlSliderEx::initWithPictures(eng::Sprite* background, eng::Sprite* progress, eng::Sprite* thumb) {
    if (!background || !progress || !thumb) return false;
    return initWithSprites(background, progress, thumb);
}

void ControlSliderEx::setDefaultValue() {
    setMinimumValue(0);
    setMaximumValue(1);
}
