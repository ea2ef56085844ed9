#pragma once

#include "ui/layout/CParseLayerEx.h"
#include "ui/layout/LayoutReader.h"

// The second layout reader: builds CParseLayerEx screens, records no widget
// list, and also reads check boxes, atlas and bitmap-font labels.
class CParseJsonEx : public LayoutReader {
public:
    static CParseJsonEx* shareParseJson();
    static void destroyInstance();

    CParseJsonEx() : LayoutReader(Flavour::Extended) {}

protected:
    ParseLayerBase* makeScreenLayer() override { return CParseLayerEx::parseLayer(); }
};

CParseJsonEx* GetParseJsonEx();
