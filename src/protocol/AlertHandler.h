#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

// What an answered alert tells the handler it was shown with: the index value
// of the button pressed (1 for the confirming button) and the alert id (kind
// value) it was shown with. The alert widget implements it.
class CAlertAnswer {
public:
    virtual ~CAlertAnswer() = default;
    virtual uint32_t getClickedIndex() const = 0;
    virtual uint8_t getKindValue() const = 0;
};

// A button handler of an alert: a member operation of the target taking the
// alert, e.g. static_cast<SEL_AlertHandler>(&CFrameData::ccAlertButtonWithType).
using SEL_AlertHandler = void (eng::Ref::*)(eng::Ref* alert);
