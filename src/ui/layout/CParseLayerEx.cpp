/*
 * Hands out an autoreleased layer, deleting it if init fails.
 */
#include "ui/layout/CParseLayerEx.h"

CParseLayerEx* CParseLayerEx::parseLayer() {
    auto* layer = new CParseLayerEx();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
