/*
 * Scrolls queued messages leftwards through a clipped rectangle. Pushing a message only fills the
 * queue; the per-frame update moves the running labels and gives a waiting message to an idle one.
 * The running flags link these steps: they decide which labels move, which may take a message, and
 * which count when the start of the next text is worked out.
 */
#include "ui/widgets/CRollingSubtitle.h"

#include <algorithm>

#include "engine/draw/LabelTTF.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

constexpr size_t kQueueLimit = 2;

// Clamps first, because converting a float outside the byte range is undefined. Adding a half
// rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
uint8_t toByte(float part) {
    return static_cast<uint8_t>(std::clamp(part, 0.0f, 1.0f) * 255.0f + 0.5f);
}

eng::LayerColor* strip(const eng::Color4B& colour, const eng::Rect& rect) {
    eng::LayerColor* layer = eng::LayerColor::create(colour, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    return layer;
}

}  // namespace

CRollingSubtitle* CRollingSubtitle::create(const eng::Vec2& position, const eng::Size& size,
                                           const eng::Color4F& background, int /*count*/, float fontSize,
                                           float step, float /*factor*/, int /*direction*/) {
    auto* subtitle = new CRollingSubtitle();
    if (!subtitle->initWithRect(eng::Rect(position, size), background, fontSize, step)) {
        // Not yet in the autorelease pool, so a failed object is deleted directly.
        delete subtitle;
        return nullptr;
    }
    return static_cast<CRollingSubtitle*>(subtitle->autorelease());
}

bool CRollingSubtitle::initWithRect(const eng::Rect& rect, const eng::Color4F& background, float fontSize,
                                    float step) {
    if (!init()) return false;
    rect_ = rect;
    step_ = step;
    addBackground(background);
    clipper_ = eng::ClippingNode::create(rect);
    addChild(clipper_, 1);
    for (eng::LabelTTF*& label : labels_) {
        label = eng::LabelTTF::create("", CSpriteLabel::getDefaultFontName(), fontSize);
        // With the anchor at the lower left, a label's x is its left edge, which the movement and
        // overlap sums rely on.
        label->setAnchorPoint({0, 0});
        label->setPosition(startPoint());
        clipper_->addChild(label);
    }
    scheduleUpdate();
    return true;
}

// The fill of the rectangle and a white line along its border, centred on it.
void CRollingSubtitle::addBackground(const eng::Color4F& colour) {
    background_ = eng::Node::create();
    background_->setVisible(false);
    addChild(background_, 0);
    const eng::Color4B fill(toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a));
    background_->addChild(strip(fill, rect_));
    const eng::Color4B white(255, 255, 255, 255);
    // Half of each strip lies outside the rectangle. For one at (100, 50) sized 400 by 30, the
    // strips are 2 thick, the bottom one starts at (99, 49) and is 402 long, and the right one
    // starts at x 499.
    const float half = kEdgeWidth / 2;
    const float x = rect_.getMinX() - half, y = rect_.getMinY() - half;
    const float w = rect_.size.width + kEdgeWidth, h = rect_.size.height + kEdgeWidth;
    background_->addChild(strip(white, eng::Rect(x, y, w, kEdgeWidth)));
    background_->addChild(strip(white, eng::Rect(x, rect_.getMaxY() - half, w, kEdgeWidth)));
    background_->addChild(strip(white, eng::Rect(x, y, kEdgeWidth, h)));
    background_->addChild(strip(white, eng::Rect(rect_.getMaxX() - half, y, kEdgeWidth, h)));
}

void CRollingSubtitle::push_back(const eng::Color3B& color, const std::string& text) {
    if (queue_.size() >= kQueueLimit) queue_.pop_front();
    queue_.push_back({color, text});
}

void CRollingSubtitle::push_front(const eng::Color3B& color, const std::string& text) {
    if (queue_.size() >= kQueueLimit) queue_.pop_back();
    queue_.push_front({color, text});
}

void CRollingSubtitle::update(float) {
    for (size_t i = 0; i < kLabelCount; ++i) {
        // Moving comes before starting, so a label that finishes in this frame can take the next
        // message at once. A text started here first moves in the next frame.
        if (running_[i]) moveLabel(i);
        if (!running_[i] && !queue_.empty()) startLabel(i);
    }
}

// A text that has left the rectangle on the left is done: the label waits at the right edge.
void CRollingSubtitle::moveLabel(size_t index) {
    eng::LabelTTF* label = labels_[index];
    const float x = label->getPositionX() - step_;
    // The text is gone once its right end reaches the left border: with the border at 100 and a
    // width of 200, it runs until x is -100 or less. The step has to be positive for that to
    // happen.
    if (x > rect_.getMinX() - label->getContentSize().width) {
        label->setPositionX(x);
        return;
    }
    running_[index] = false;
    label->setString("");
    label->setPosition(startPoint());
}

// The next message, behind any text still running so the two never overlap.
void CRollingSubtitle::startLabel(size_t index) {
    // Copied, since pop_front destroys the queue's element.
    const stRollingSubtitleContent next = queue_.front();
    queue_.pop_front();
    eng::LabelTTF* label = labels_[index];
    background_->setVisible(true);
    label->setString(next.text);
    label->setColor(shownCount_ % 2 == 0 ? eng::Color3B::WHITE : eng::Color3B::YELLOW);
    ++shownCount_;
    // The text is set before this and the running flag after it, so this label's own width does
    // not count. If the other text sits at 450 with width 200 and the right border is 500, this
    // one starts at 650.
    label->setPosition(std::max(rect_.getMaxX(), rightEndOfRunning()), rect_.getMinY());
    running_[index] = true;
}

float CRollingSubtitle::rightEndOfRunning() const {
    float end = rect_.getMaxX();
    for (size_t i = 0; i < kLabelCount; ++i)
        if (running_[i]) end = std::max(end, labels_[i]->getPositionX() + labels_[i]->getContentSize().width);
    return end;
}
