#pragma once

#include "engine/scene/Node.h"

namespace eng {

// The root of a screen. Its size is the director's win size (the design canvas);
// it turns and scales about its centre.
class Scene : public Node {
public:
    ENG_CREATE_FUNC(Scene)
    bool init() override;

    Scene();
};

}  // namespace eng
