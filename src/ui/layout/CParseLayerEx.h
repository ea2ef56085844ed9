#pragma once

#include "ui/layout/ParseLayerBase.h"

// The screen layer that the second layout reader builds.
class CParseLayerEx : public ParseLayerBase {
public:
    static CParseLayerEx* parseLayer();
    static CParseLayerEx* create() { return parseLayer(); }

    CParseLayerEx() = default;
};
