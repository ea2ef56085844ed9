#pragma once

#include <deque>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CSpriteLabel;

// The room's bar of system messages: a label of the bar's size showing the
// latest text appended (the rolling ticker is not built yet); the last
// kKeptTexts texts are kept in order.
class CSystemMessageBar : public eng::Node {
public:
    static constexpr size_t kKeptTexts = 16;

    static CSystemMessageBar* create(const eng::Size& size);

    void appendText(const std::string& text, const eng::Color3B& color);
    const std::deque<std::string>& getTexts() const { return texts_; }
    CSpriteLabel* getLabel() const { return label_; }

protected:
    CSystemMessageBar() = default;

private:
    CSpriteLabel* label_ = nullptr;  // a child
    std::deque<std::string> texts_;
};
