/*
 * Builds nine-patch sprites whose one-unit stretching centre lies halfway across the picture. Both
 * named factories first find the picture to learn its size, then create an empty sprite and let
 * initFromPicture load it.
 */
#include "ui/ext/Scale9SpriteEx.h"

#include "engine/draw/Sprite.h"
#include "ui/ext/SpriteSafe.h"

namespace {

eng::Rect middleInsets(eng::Size size) {
    // A 100 x 60 picture gives (50, 30, 1, 1).
    return eng::Rect(size.width / 2, size.height / 2, 1, 1);
}

}  // namespace

Scale9SpriteEx* Scale9SpriteEx::scale9SpriteEx() {
    auto* sprite = new Scale9SpriteEx();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Scale9SpriteEx::initFromPicture(const std::string& path, bool fromFrame, const eng::Rect& capInsets) {
    setCapInsets(capInsets);
    return fromFrame ? initWithSpriteFrameName(path, capInsets) : initWithFile(path, eng::Rect(), capInsets);
}

Scale9SpriteEx* Scale9SpriteEx::createEx(const std::string& path) {
    bool fromFrame = false;
    // This sprite serves only for its size and for fromFrame, which tells initFromPicture where
    // the name was found.
    eng::Sprite* picture = CreateSpriteSafe(path, &fromFrame);
    if (!picture) return nullptr;
    Scale9SpriteEx* sprite = scale9SpriteEx();
    // A failed sprite is not deleted here, since it is already autoreleased.
    if (sprite && !sprite->initFromPicture(path, fromFrame, middleInsets(picture->getContentSize())))
        return nullptr;
    return sprite;
}

Scale9SpriteEx* Scale9SpriteEx::createExWithSpriteFrameName(const std::string& name) {
    eng::SpriteFrame* frame = FindSpriteFrame(name);
    if (!frame) return nullptr;
    Scale9SpriteEx* sprite = scale9SpriteEx();
    if (sprite && !sprite->initFromPicture(name, true, middleInsets(frame->getOriginalSize())))
        return nullptr;
    return sprite;
}
