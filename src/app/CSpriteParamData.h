#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Ref;
}

// General parameter pack that screens, widgets and notifications carry to pass
// context to what they open or call. Nothing here is owned: the references are
// plain pointers that the filler keeps alive.
class CSpriteParamData {
public:
    CSpriteParamData() = default;
    virtual ~CSpriteParamData() = default;
    CSpriteParamData(const CSpriteParamData&) = default;
    CSpriteParamData& operator=(const CSpriteParamData&) = default;

    // Every field back to zero, empty or (0, 0).
    void resetSpriteParamData();

    std::array<eng::Ref*, 11> objects{};
    eng::Vec2 point;
    bool flag = false;
    std::array<uint32_t, 3> values{};  // values[0]: e.g. the room menu's kind
    int32_t count = 0;
    std::array<uint32_t, 2> moreValues{};
    bool secondFlag = false;
    uint32_t extraValue = 0;
    std::array<std::string, 3> texts;  // texts[0]: a routing target name, texts[1]: its sub-target
    eng::Ref* firstReference = nullptr;
    uint32_t referenceValue = 0;
    eng::Ref* secondReference = nullptr;
};
