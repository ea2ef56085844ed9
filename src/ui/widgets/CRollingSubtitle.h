#pragma once

#include <array>
#include <deque>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class ClippingNode;
class LabelTTF;
}  // namespace eng

// One message waiting in a rolling subtitle.
struct stRollingSubtitleContent {
    eng::Color3B color;
    std::string text;
};

// A ticker: messages scroll from the right edge of a clipped rectangle to its
// left, one after the other on two labels, over a translucent background with
// a white edge that shows once a message does. Messages wait in a queue of at
// most two; the labels alternate white and yellow whatever colour was asked.
class CRollingSubtitle : public eng::Node {
public:
    // The only way the text moves: from the right edge towards the left.
    static constexpr int kRollLeft = 0;
    static constexpr size_t kLabelCount = 2;
    static constexpr float kEdgeWidth = 2;

    // The rectangle (position, size) in the parent's space, the background
    // colour, the font size and the points a text moves per frame. `count` and
    // `factor` are in the callers' argument lists and change nothing; only
    // kRollLeft is a direction.
    static CRollingSubtitle* create(const eng::Vec2& position, const eng::Size& size,
                                    const eng::Color4F& background, int count, float fontSize, float step,
                                    float factor, int direction = kRollLeft);

    // Appends; when two or more wait, the oldest goes first.
    void push_back(const eng::Color3B& color, const std::string& text);
    // Puts first; when two or more wait, the newest goes first.
    void push_front(const eng::Color3B& color, const std::string& text);

    // One frame: running texts move left by the step, an idle label takes the next message.
    void update(float dt) override;

    const std::deque<stRollingSubtitleContent>& getQueue() const { return queue_; }
    eng::ClippingNode* getClipper() const { return clipper_; }
    eng::LabelTTF* getLabel(size_t index) const { return index < kLabelCount ? labels_[index] : nullptr; }
    bool isLabelRunning(size_t index) const { return index < kLabelCount && running_[index]; }
    eng::Node* getBackground() const { return background_; }
    const eng::Rect& getRect() const { return rect_; }
    float getStep() const { return step_; }

private:
    CRollingSubtitle() = default;
    bool initWithRect(const eng::Rect& rect, const eng::Color4F& background, float fontSize, float step);
    void addBackground(const eng::Color4F& colour);
    eng::Vec2 startPoint() const { return {rect_.getMaxX(), rect_.getMinY()}; }
    void moveLabel(size_t index);
    void startLabel(size_t index);
    float rightEndOfRunning() const;

    eng::Rect rect_;
    float step_ = 0;
    std::deque<stRollingSubtitleContent> queue_;
    eng::ClippingNode* clipper_ = nullptr;              // child
    eng::Node* background_ = nullptr;                   // child
    std::array<eng::LabelTTF*, kLabelCount> labels_{};  // children of the clipper
    std::array<bool, kLabelCount> running_{};
    unsigned shownCount_ = 0;  // messages started so far: the colour alternates with it
};
