#pragma once

#include <string>

#include "engine/draw/Scale9Sprite.h"
#include "ui/widgets/CSpriteInterface.h"

// A nine-patch sprite that carries a layout name, made from a picture file or
// a sprite frame with its stretching centre at the picture's middle point.
class Scale9SpriteEx : public eng::Scale9Sprite, public CSpriteInterface {
public:
    static Scale9SpriteEx* scale9SpriteEx();
    static Scale9SpriteEx* scale9SpriteEx(const std::string& path) { return createEx(path); }
    // File first, else sprite frame; cap insets (width / 2, height / 2, 1, 1).
    static Scale9SpriteEx* createEx(const std::string& path);
    static Scale9SpriteEx* createExWithSpriteFrameName(const std::string& name);

    // Initialises from the file, or from the sprite frame of that name when `fromFrame`.
    bool initFromPicture(const std::string& path, bool fromFrame, const eng::Rect& capInsets);

    Scale9SpriteEx() = default;
};
