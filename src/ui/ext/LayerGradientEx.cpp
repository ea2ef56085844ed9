/*
 * Creates the gradient layer in two phases, returning null if init fails.
 */
#include "ui/ext/LayerGradientEx.h"

LayerGradientEx* LayerGradientEx::create() {
    auto* layer = new LayerGradientEx();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
