#pragma once

#include "engine/scene/LayerColor.h"
#include "ui/widgets/CSpriteInterface.h"

// A gradient layer that carries a layout name.
class LayerGradientEx : public eng::LayerGradient, public CSpriteInterface {
public:
    static LayerGradientEx* create();

    LayerGradientEx() = default;
};
