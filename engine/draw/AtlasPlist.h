#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Dictionary;

// The frames of a texture-atlas property list ("frames" and "metadata"), in
// the formats 0 to 3 that atlas packers write. Only the description: the
// sprite-frame cache turns it into frames of a texture.
struct AtlasPlist {
    struct Frame {
        std::string name;
        Rect rect;  // shown size; a rotated frame occupies height x width in the texture
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
        std::vector<std::string> aliases;
    };

    static constexpr size_t kMaxFrames = 16384;

    // False when the dictionary has no "frames" dictionary or names an unknown
    // format; frames that do not read whole are skipped.
    bool parse(const Dictionary& root);

    int format = 0;
    std::string textureFileName;  // from "metadata", may be empty
    std::vector<Frame> frames;
};

}  // namespace eng
