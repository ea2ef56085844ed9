#pragma once

#include <functional>
#include <string>
#include <vector>

// Shortening of a label's text to a width with "..." at the back, the front or
// the middle. Characters are cut the way the labels count them: a byte with the
// top bit set starts a three-byte character, any other byte is one character.
using TextWidth = std::function<float(const std::string&)>;

std::vector<std::string> splitLabelCharacters(const std::string& text);

// Each returns the text itself when its width is at most `limit`.
// Back: the longest beginning b with width(b) + dots < limit, then "...".
std::string shortenBack(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf);
// Front: "..." then the longest end e with width(e) + dots < limit.
std::string shortenFront(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf);
// Middle: the longest beginning and end each narrower than (limit - dots) / 2, joined by "...".
std::string shortenMiddle(const std::string& text, float limit, float dotsWidth, const TextWidth& widthOf);
