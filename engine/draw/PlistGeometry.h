#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Geometry.h"

namespace eng {

// Geometry written as text in property lists: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}". Nothing for text of another shape or non-finite numbers.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace eng
