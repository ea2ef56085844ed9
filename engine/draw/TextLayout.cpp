/*
 * Breaks UTF-8 text into lines that fit a width, then positions those lines in a box. Both
 * breakLines overloads wrap their source of character widths in a callable for breakParagraphs,
 * which splits at newlines and lets breakParagraph wrap each paragraph. The lines leave with text
 * and width but no position; placeLines fills in the origins afterwards and needs those widths for
 * alignment.
 */
#include "engine/draw/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/draw/FontMetrics.h"
#include "engine/draw/Utf8.h"

namespace eng {
namespace {

// Unicode ranges of East Asian characters, beside which a line may break without a blank.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The range is half open: `to` itself is not counted.
float sum(const std::vector<float>& widths, size_t from, size_t to) {
    float total = 0;
    for (size_t i = from; i < to; ++i) total += widths[i];
    return total;
}

// Lines of one paragraph (no newlines inside).
void breakParagraph(std::u32string_view text, const std::vector<float>& widths, float maxWidth,
                    std::vector<TextLine>& out) {
    auto emit = [&](size_t from, size_t to) {
        while (to > from && text[to - 1] == U' ') --to;  // a wrapped line drops its trailing blanks
        // The width is measured after the blanks are dropped, so they do not shift centred or
        // right-aligned lines. Rounding up keeps a fractional width from being cut short.
        out.push_back({codePointsToUtf8(text.substr(from, to - from)), std::ceil(sum(widths, from, to)), {}});
    };
    // Zero or less means no wrapping: the paragraph stays one line and keeps its trailing blanks.
    if (maxWidth <= 0) {
        out.push_back({codePointsToUtf8(text), std::ceil(sum(widths, 0, text.size())), {}});
        return;
    }
    size_t lineStart = 0, lastBreak = 0;  // lastBreak: a line may end just before this index
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > lineStart &&
            (text[i - 1] == U' ' || breaksAnywhere(text[i]) || breaksAnywhere(text[i - 1]))) {
            lastBreak = i;
        }
        // A blank never starts a wrap; it may hang over the edge and is trimmed later. Requiring i
        // > lineStart leaves at least one character on each line, even one wider than the limit,
        // so the loop makes progress.
        if (width + widths[i] > maxWidth && i > lineStart && text[i] != U' ') {
            // Without a break point in the line, the word itself is cut before i. With widths of
            // 10 and a limit of 50, "aaa bbb" overflows at index 5 and is cut at 4, giving "aaa"
            // with width 30 and then "bbb".
            size_t cut = lastBreak > lineStart ? lastBreak : i;
            emit(lineStart, cut);
            lineStart = cut;
            while (lineStart < text.size() && text[lineStart] == U' ') ++lineStart;
            lastBreak = lineStart;
            // Characters between the cut and i already belong to the new line, so their widths are
            // counted again; in "aaa bbb" that is 10 for the first b.
            width = sum(widths, lineStart, i);
        }
        if (i >= lineStart) width += widths[i];
    }
    // Runs for an empty paragraph too, so a blank line in the text takes up a line.
    emit(lineStart, text.size());
}

// Lines of every paragraph; `measure` gives the advances of one paragraph's
// characters (std::vector<float> from a std::u32string_view).
template <typename Measure>
std::vector<TextLine> breakParagraphs(const std::string& utf8, const Measure& measure, float maxWidth) {
    std::vector<TextLine> lines;
    if (utf8.empty()) return lines;
    const std::u32string all = utf8ToCodePoints(utf8);
    const std::u32string_view text(all);
    size_t start = 0;
    // Less-or-equal lets a final newline produce one more, empty line: "a\n" gives two lines.
    // Empty input has already returned no lines.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view paragraph = text.substr(start, end - start);
        // Removes the carriage return of a CR LF line end, so it is neither measured nor shown.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        std::vector<float> widths = measure(paragraph);
        widths.resize(paragraph.size(), 0.0f);  // no font: zero widths, still one line per paragraph
        breakParagraph(paragraph, widths, maxWidth, lines);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<TextLine> TextLayout::breakLines(const std::string& fontName, float fontSize,
                                             const std::string& utf8, float maxWidth) {
    auto advances = [&](std::u32string_view paragraph) {
        return FontMetrics::getInstance().advances(fontName, fontSize, paragraph);
    };
    return breakParagraphs(utf8, advances, maxWidth);
}

std::vector<TextLine> TextLayout::breakLines(const std::string& utf8, const Advances& advances,
                                             float maxWidth) {
    auto measure = [&](std::u32string_view paragraph) { return advances(std::u32string(paragraph)); };
    return breakParagraphs(utf8, measure, maxWidth);
}

Size TextLayout::placeLines(std::vector<TextLine>& lines, float lineHeight, Size box, TextHAlignment h,
                            TextVAlignment v) {
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    const float textHeight = std::ceil(lineHeight * static_cast<float>(lines.size()));
    // A box side of zero or less takes the size of the text, so alignment along that side has no
    // spare room to share out.
    Size size(box.width > 0 ? box.width : widest, box.height > 0 ? box.height : textHeight);
    float top = size.height;  // y of the first line's top edge
    // For two lines of height 20 in a box 100 high, top is 100 for top alignment, (100 + 40) / 2 =
    // 70 for centre and 40 for bottom.
    if (v == TextVAlignment::CENTER) top = (size.height + textHeight) / 2;
    if (v == TextVAlignment::BOTTOM) top = textHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = 0;
        if (h == TextHAlignment::CENTER) x = (size.width - lines[i].width) / 2;
        if (h == TextHAlignment::RIGHT) x = size.width - lines[i].width;
        // The origin is the line's lower-left corner with y up, hence i + 1: a top of 70 and line
        // height 20 give 50 and 30. Text larger than the box is not clipped, so origins can be
        // negative.
        lines[i].origin = Vec2(x, top - lineHeight * static_cast<float>(i + 1));
    }
    return size;
}

}  // namespace eng
