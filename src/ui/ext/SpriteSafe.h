#pragma once

#include <optional>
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

namespace eng {
class Animate;
}

// The action playing the picture files named by `format` (one integer
// conversion such as "%d" or "%02d") with the numbers first .. first + count - 1,
// `delay` seconds each, `loops` times, staying on the last picture. Null when the
// format is not of that shape or no picture loads.
eng::Animate* CreateAnimHelper(float delay, unsigned loops, const std::string& format, int first, int count);
// A format's text for one number, or nothing when it has no single integer conversion.
std::optional<std::string> formatFrameName(const std::string& format, int number);
