#include "ui/widgets/LabelEllipsis.h"

#include <algorithm>

namespace {

const std::string kDots = "...";

}  // namespace

std::vector<std::string> splitLabelCharacters(const std::string& text) {
    std::vector<std::string> characters;
    size_t at = 0;
    while (at < text.size()) {
        size_t length = (static_cast<unsigned char>(text[at]) & 0x80) ? 3 : 1;
        length = std::min(length, text.size() - at);
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

std::string shortenBack(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf) {
    if (widthOf(text) <= limit) return text;
    std::string shown;
    float shownWidth = 0;
    for (const std::string& character : splitLabelCharacters(text)) {
        float width = widthOf(character);
        if (shownWidth + width + dotsWidth >= limit) return shown + kDots;
        shown += character;
        shownWidth += width;
    }
    return shown;
}

std::string shortenFront(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf) {
    if (widthOf(text) <= limit) return text;
    std::vector<std::string> characters = splitLabelCharacters(text);
    std::string shown;
    float shownWidth = 0;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        float width = widthOf(*it);
        if (shownWidth + width + dotsWidth >= limit) return kDots + shown;
        shown = *it + shown;
        shownWidth += width;
    }
    return shown;
}

std::string shortenMiddle(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf) {
    if (widthOf(text) <= limit) return text;
    std::vector<std::string> characters = splitLabelCharacters(text);
    float half = (limit - dotsWidth) / 2;
    size_t first = 0;
    std::string head;
    float headWidth = 0;
    for (; first < characters.size(); ++first) {
        float width = widthOf(characters[first]);
        if (headWidth + width >= half) break;
        head += characters[first];
        headWidth += width;
    }
    std::string tail;
    float tailWidth = 0;
    for (size_t last = characters.size(); last > first; --last) {
        float width = widthOf(characters[last - 1]);
        if (tailWidth + width >= half) break;
        tail = characters[last - 1] + tail;
        tailWidth += width;
    }
    return head + kDots + tail;
}
