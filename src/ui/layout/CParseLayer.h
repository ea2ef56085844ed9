#pragma once

#include "ui/layout/ParseLayerBase.h"

// The screen layer that the first layout reader builds.
class CParseLayer : public ParseLayerBase {
public:
    static CParseLayer* parseLayer();
    static CParseLayer* create() { return parseLayer(); }

    CParseLayer() = default;
};
