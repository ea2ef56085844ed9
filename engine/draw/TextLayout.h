#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// One laid-out line: its text, its width, and where its lower-left corner sits
// inside the label (y up from the bottom).
struct TextLine {
    std::string text;
    float width = 0;
    Vec2 origin;
};

// Breaks text into lines for a TTF label: at every newline, and, with a
// positive `maxWidth`, wherever the next word would pass it. Latin text breaks
// after spaces; Chinese, Japanese and Korean characters break anywhere; a word
// longer than the width is cut where it overflows.
class TextLayout {
public:
    using Advances = std::function<std::vector<float>(const std::u32string& paragraph)>;

    static std::vector<TextLine> breakLines(const std::string& fontName, float fontSize,
                                            const std::string& utf8, float maxWidth);
    // The same with the advances of each paragraph's characters from `advances`.
    static std::vector<TextLine> breakLines(const std::string& utf8, const Advances& advances,
                                            float maxWidth);
    // Places the lines inside `box` (its height from the lines when 0) and
    // returns the box's size.
    static Size placeLines(std::vector<TextLine>& lines, float lineHeight, Size box, TextHAlignment h,
                           TextVAlignment v);
};

}  // namespace eng
