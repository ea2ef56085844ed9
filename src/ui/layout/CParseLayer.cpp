/*
 * Creates the layer autoreleased, or returns null when init fails.
 */
#include "ui/layout/CParseLayer.h"

CParseLayer* CParseLayer::parseLayer() {
    auto* layer = new CParseLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
