#pragma once

#include "engine/scene/Layer.h"
#include "ui/CSpriteInterface.h"

// A named layer for popups: it can remove itself when the player taps outside
// its box. Touch priority -133 from construction.
class LayerEx : public eng::Layer, public CSpriteInterface {
public:
    static constexpr int kTouchPriority = -133;

    static LayerEx* layerEx(bool removeOnOutsideTap, bool swallow);

    bool getRemoveOnOutsideTap() const { return removeOnOutsideTap_; }
    void setRemoveOnOutsideTap(bool remove) { removeOnOutsideTap_ = remove; }
    bool getSwallow() const { return swallow_; }

    LayerEx() = default;

private:
    bool removeOnOutsideTap_ = false;
    bool swallow_ = true;
};
