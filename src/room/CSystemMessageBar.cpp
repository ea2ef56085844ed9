/*
 * Passes each message to a child ticker for scrolling and separately keeps a short history of the
 * texts, without their colours.
 */
#include "room/CSystemMessageBar.h"

#include "ui/widgets/CRollingSubtitle.h"

CSystemMessageBar* CSystemMessageBar::create(const eng::Size& size) {
    auto* bar = new CSystemMessageBar();
    bar->setContentSize(size);
    bar->ticker_ = CRollingSubtitle::create(eng::Vec2(0, 0), size, eng::Color4F{0, 0, 0, 0.1f}, 0, kFontSize,
                                            kStep, 1.0f);
    if (bar->ticker_) bar->addChild(bar->ticker_);
    return static_cast<CSystemMessageBar*>(bar->autorelease());
}

void CSystemMessageBar::appendText(const std::string& text, const eng::Color3B& color) {
    texts_.push_back(text);
    // Checked after the push, so a 17th text drops the oldest and 16 stay.
    if (texts_.size() > kKeptTexts) texts_.pop_front();
    if (ticker_) ticker_->push_back(color, text);
}
