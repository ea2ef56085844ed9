#pragma once

#include <cstdint>

#include "app/CSpriteParamData.h"
#include "ui/layout/CSpriteUIJsonData.h"
#include "ui/widgets/CSpriteSelectorN.h"

// The mix-in of every widget and screen layer: a parameter pack, a callback
// block and a layout name.
class CSpriteInterface {
public:
    virtual ~CSpriteInterface() = default;

    CSpriteParamData& paramData() { return paramData_; }
    CSpriteSelectorN& selector() { return selector_; }
    const CSpriteSelectorN& selector() const { return selector_; }
    CSpriteUIJsonData& jsonData() { return jsonData_; }

    void setJsonName(const std::string& name) { jsonData_.setJsonName(name); }
    const std::string& getJsonName() const { return jsonData_.getJsonName(); }

    uint32_t interfaceValue = 0;
    bool interfaceFlag = false;

private:
    CSpriteParamData paramData_;
    CSpriteSelectorN selector_;
    CSpriteUIJsonData jsonData_;
};
