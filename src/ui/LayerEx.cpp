/*
 * Builds a popup layer in two phases, so a failed init() deletes it and returns null.
 */
#include "ui/LayerEx.h"

LayerEx* LayerEx::layerEx(bool removeOnOutsideTap, bool swallow) {
    auto* layer = new LayerEx();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->removeOnOutsideTap_ = removeOnOutsideTap;
    layer->swallow_ = swallow;
    layer->setTouchPriority(kTouchPriority);
    layer->autorelease();
    return layer;
}
