#include "scenes/CSingClass.h"

#include <memory>

#include "engine/actions/ActionInterval.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/TextureCache.h"
#include "ui/SpriteSafe.h"

namespace {

std::unique_ptr<CSingClass>& instance() {
    static std::unique_ptr<CSingClass> single;
    return single;
}

constexpr float kSheetFrameDelay = 0.15f;
constexpr float kHeadFrameDelay = 0.1f;

}  // namespace

CSingClass* CSingClass::singleClass() {
    if (!instance()) {
        instance().reset(new CSingClass());
        eng::ResetRegistry::add(&CSingClass::destroyInstance);
    }
    return instance().get();
}

void CSingClass::destroyInstance() {
    instance().reset();
}

eng::Sprite* CSingClass::fishGifSprite(const std::string& sheet, int rows, int columns, bool loop) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(sheet);
    if (!texture || rows <= 0 || columns <= 0) return nullptr;
    const eng::Size size = texture->getContentSize();
    const float width = size.width / static_cast<float>(columns);
    const float height = size.height / static_cast<float>(rows);
    if (width < 1 || height < 1) return nullptr;
    eng::Animation* animation = eng::Animation::create();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            animation->addSpriteFrameWithTexture(
                texture, eng::Rect(width * static_cast<float>(column), height * static_cast<float>(row), width, height));
    animation->setDelayPerUnit(kSheetFrameDelay);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(animation->getFrames().front().get());
    eng::Animate* play = eng::Animate::create(animation);
    if (loop) {
        sprite->runAction(eng::RepeatForever::create(play));
    } else {
        sprite->runAction(play);
    }
    return sprite;
}

eng::Sprite* CSingClass::headSpSprite(const std::string& pattern, int count) {
    eng::Animate* play = CreateAnimHelper(kHeadFrameDelay, 1, pattern, 1, count);
    if (!play) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(play->getAnimation()->getFrames().front().get());
    sprite->runAction(eng::RepeatForever::create(play));
    return sprite;
}
