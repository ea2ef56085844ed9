#pragma once

#include <deque>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CRollingSubtitle;

// The room's bar of system messages: a rolling ticker of the bar's size (a
// faint dark background, font size 30, 3 points a frame) that scrolls each
// text in turn; the last kKeptTexts texts are kept in order.
class CSystemMessageBar : public eng::Node {
public:
    static constexpr size_t kKeptTexts = 16;
    static constexpr float kFontSize = 30;
    static constexpr float kStep = 3;

    static CSystemMessageBar* create(const eng::Size& size);

    void appendText(const std::string& text, const eng::Color3B& color);
    const std::deque<std::string>& getTexts() const { return texts_; }
    CRollingSubtitle* getTicker() const { return ticker_; }

protected:
    CSystemMessageBar() = default;

private:
    CRollingSubtitle* ticker_ = nullptr;  // a child
    std::deque<std::string> texts_;
};
