#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace eng

// Pictures by name: an image file of that name first, else the sprite frame of
// that name. Null (and a log line from the cache) when neither exists.

// The texture and the picture's rectangle in it; for a frame stored rotated in
// its atlas `rotated` is true and the rectangle's width and height are swapped.
eng::Texture2D* GetTextureSafe(const std::string& name, eng::Rect& rect, bool& rotated);
// A new autoreleased sprite; `fromFrame` (optional) tells whether it came from a frame.
eng::Sprite* CreateSpriteSafe(const std::string& name, bool* fromFrame = nullptr);
// The sprite frame of that name, or null; no log line.
eng::SpriteFrame* FindSpriteFrame(const std::string& name);
