#include "room/CSystemMessageBar.h"

#include "ui/CSpriteLabel.h"

CSystemMessageBar* CSystemMessageBar::create(const eng::Size& size) {
    auto* bar = new CSystemMessageBar();
    bar->setContentSize(size);
    bar->label_ = CSpriteLabel::create();
    bar->label_->setPosition(size.width / 2, size.height / 2);
    bar->addChild(bar->label_);
    return static_cast<CSystemMessageBar*>(bar->autorelease());
}

void CSystemMessageBar::appendText(const std::string& text, const eng::Color3B& color) {
    texts_.push_back(text);
    if (texts_.size() > kKeptTexts) texts_.pop_front();
    label_->setColor(color);
    label_->setString(text);
}
