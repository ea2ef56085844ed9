#include "ui/widgets/CSpriteImage.h"

#include <string>

#include "engine/actions/ActionColor.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "ui/ext/SpriteSafe.h"

namespace {

template <typename Setup>
CSpriteImage* makeImage(Setup setup) {
    auto* image = new CSpriteImage();
    if (!image->init()) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    setup(*image);
    return image;
}

}  // namespace

CSpriteImage* CSpriteImage::create() {
    return makeImage([](CSpriteImage&) {});
}

CSpriteImage* CSpriteImage::spriteImageWithFile(const std::string& path) {
    return makeImage([&](CSpriteImage& i) { i.setSpriteImageWithFile(path); });
}

CSpriteImage* CSpriteImage::spriteImageWithFile(const std::string& path, const eng::Rect& rect) {
    return makeImage([&](CSpriteImage& i) { i.setSpriteImageWithFile(path, rect); });
}

CSpriteImage* CSpriteImage::spriteImageWithFrameName(const std::string& name) {
    return makeImage([&](CSpriteImage& i) {
        if (eng::SpriteFrame* frame = FindSpriteFrame(name)) i.setDisplayFrame(frame);
    });
}

CSpriteImage* CSpriteImage::spriteImageWithSpriteFrame(eng::SpriteFrame* frame) {
    return makeImage([&](CSpriteImage& i) {
        if (frame) i.setDisplayFrame(frame);
    });
}

CSpriteImage* CSpriteImage::spriteImageWithTexture(eng::Texture2D* texture) {
    return makeImage([&](CSpriteImage& i) { i.setSpriteImageWithTexture(texture); });
}

CSpriteImage* CSpriteImage::spriteImageWithTexture(eng::Texture2D* texture, const eng::Rect& rect) {
    return makeImage([&](CSpriteImage& i) { i.setSpriteImageWithTexture(texture, rect); });
}

CSpriteImage* CSpriteImage::spriteImageWithScoreFile(const std::string& picture, int64_t score,
                                                     uint16_t cellCount, uint16_t firstDigitCell,
                                                     uint16_t prefixCell, float spacing) {
    return makeImage([&](CSpriteImage& i) {
        i.firstDigitCell_ = firstDigitCell;
        i.prefixCell_ = prefixCell;
        i.spacing_ = spacing;
        if (i.setDigitPicture(picture, cellCount)) i.setScore(score);
    });
}

bool CSpriteImage::init() {
    return Sprite::init();
}

void CSpriteImage::setSpriteImageWithFile(const std::string& path) {
    if (eng::TextureCache::getInstance().hasPicture(path)) {
        eng::Rect rect;
        bool rotated = false;
        if (eng::Texture2D* texture = GetTextureSafe(path, rect, rotated))
            setSpriteImageWithTexture(texture, rect);
        return;
    }
    if (eng::SpriteFrame* frame = FindSpriteFrame(path)) {
        setDisplayFrame(frame);  // a frame stored rotated shows upright
        return;
    }
    eng::Rect rect;
    bool rotated = false;
    GetTextureSafe(path, rect, rotated);  // logs the missing picture
}

void CSpriteImage::setSpriteImageWithFile(const std::string& path, const eng::Rect& rect) {
    eng::Rect whole;
    bool rotated = false;
    eng::Texture2D* texture = GetTextureSafe(path, whole, rotated);
    if (!texture) return;
    setSpriteImageWithTexture(texture, eng::Rect(whole.origin + rect.origin, rect.size));
}

void CSpriteImage::setSpriteImageWithTexture(eng::Texture2D* texture) {
    if (texture) setSpriteImageWithTexture(texture, eng::Rect(eng::Vec2(), texture->getContentSize()));
}

void CSpriteImage::setSpriteImageWithTexture(eng::Texture2D* texture, const eng::Rect& rect) {
    if (!texture) return;
    setTexture(texture);
    setTextureRect(rect);
}

bool CSpriteImage::setDigitPicture(const std::string& picture, uint16_t cellCount) {
    // A sprite frame of that name comes before a file of that name.
    eng::Rect area;
    eng::Texture2D* texture = nullptr;
    if (eng::SpriteFrame* frame = FindSpriteFrame(picture)) {
        texture = frame->getTexture();
        area = frame->getRect();
    } else {
        bool rotated = false;
        texture = GetTextureSafe(picture, area, rotated);
    }
    if (!texture || cellCount == 0) return false;
    digitTexture_ = texture;
    digitArea_ = area;
    cellCount_ = cellCount;
    cellWidth_ = area.size.width / cellCount;
    cellHeight_ = area.size.height;
    return true;
}

eng::Sprite* CSpriteImage::addCell(int cell, float x) {
    eng::Rect rect(digitArea_.origin.x + cellWidth_ * static_cast<float>(cell), digitArea_.origin.y,
                   cellWidth_, cellHeight_);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(digitTexture_.get(), rect);
    if (!sprite) return nullptr;
    sprite->setPosition(x, cellHeight_ / 2);
    addChild(sprite);
    digits_.push_back(sprite);
    return sprite;
}

void CSpriteImage::clearDigits() {
    for (eng::Sprite* digit : digits_) digit->removeFromParent();
    digits_.clear();
}

void CSpriteImage::setScore(int64_t score) {
    clearDigits();
    if (!digitTexture_) return;
    uint64_t magnitude = score < 0 ? 0 - static_cast<uint64_t>(score) : static_cast<uint64_t>(score);
    std::string digits = std::to_string(magnitude);
    int p = prefixCell_ != kNoPrefixCell ? 1 : 0;
    if (p) addCell(prefixCell_, cellWidth_ / 2);
    for (size_t i = 0; i < digits.size(); ++i) {
        float index = static_cast<float>(i);
        addCell(digits[i] - '0' + firstDigitCell_,
                (index + 0.5f + static_cast<float>(p)) * cellWidth_ + index * spacing_);
    }
    setContentSize(eng::Size((spacing_ + cellWidth_) * static_cast<float>(digits.size() + p), cellHeight_));
}

void CSpriteImage::setScoreFadeOut(float duration) {
    for (eng::Sprite* digit : digits_) digit->runAction(eng::FadeOut::create(duration));
}

void CSpriteImage::setScoreColor(const eng::Color3B& color) {
    for (eng::Sprite* digit : digits_) digit->setColor(color);
}
