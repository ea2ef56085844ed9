#include "ui/widgets/CSpriteEditBox.h"

#include "engine/base/RefPtr.h"
#include "engine/draw/LabelTTF.h"
#include "ui/ext/Scale9SpriteEx.h"

namespace {

const char* const kCaptionFont = "Arial";
constexpr float kCaptionSize = 30;

CSpriteEditBox* newBox() {
    auto* box = new CSpriteEditBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

}  // namespace

CSpriteEditBox* CSpriteEditBox::spriteEditBox() {
    return newBox();
}

CSpriteEditBox* CSpriteEditBox::spriteEditBox(eng::Scale9Sprite* background, const eng::Size& size,
                                              const std::string& placeholder) {
    CSpriteEditBox* box = newBox();
    if (!box) return nullptr;
    box->initWithBackground(background, size);
    box->setPlaceHolder(placeholder);
    box->setReturnType(eng::KeyboardReturnType::DONE);
    box->setMaxLength(kDefaultMaxLength);
    return box;
}

CSpriteEditBox* CSpriteEditBox::spriteEditBox(const std::string& backgroundPath, const eng::Size& size,
                                              const std::string& placeholder) {
    Scale9SpriteEx* background = Scale9SpriteEx::createEx(backgroundPath);
    eng::Size boxSize = size;
    if (boxSize.height == 0 && background) boxSize.height = background->getOriginalSize().height;
    return spriteEditBox(background, boxSize, placeholder);
}

bool CSpriteEditBox::init() {
    if (!EditBox::init()) return false;
    setDelegate(this);
    setTouchPriority(kTouchPriority);
    return true;
}

bool CSpriteEditBox::initWithBackground(eng::Scale9Sprite* background, const eng::Size& size) {
    eng::RefPtr<eng::Scale9Sprite> keep(background);
    if (getLabel()) return false;  // the engine box is initialised once
    initWithSizeAndBackgroundSprite(size, background);
    EditBox::setFont(kCaptionFont, kCaptionSize);
    getLabel()->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setFontColor(eng::Color3B::WHITE);
    setDelegate(this);
    setTouchPriority(kTouchPriority);  // initialising resets the control's priority
    return true;
}

void CSpriteEditBox::setSpriteEditBox(const std::string& backgroundPath, const eng::Size& size,
                                      const std::string& placeholder) {
    initWithBackground(Scale9SpriteEx::createEx(backgroundPath), size);
    setPlaceHolder(placeholder);
    setReturnType(eng::KeyboardReturnType::DONE);
}

void CSpriteEditBox::setSpriteEditContentSize(const eng::Size& size) {
    setContentSize(size);
    setPreferredSize(size);
}

void CSpriteEditBox::setPasswordInput(bool password) {
    setInputFlag(password ? eng::EditBoxInputFlag::PASSWORD : eng::EditBoxInputFlag::SENSITIVE);
}

void CSpriteEditBox::setFontName(const std::string& fontName) {
    if (getLabel()) EditBox::setFontName(fontName);
}

void CSpriteEditBox::setFontSize(float fontSize) {
    if (getLabel()) EditBox::setFontSize(fontSize);
}

void CSpriteEditBox::editBoxEditingDidBegin(eng::EditBox*) {
    selector().callBegan(this);
}
void CSpriteEditBox::editBoxEditingDidEnd(eng::EditBox*) {
    selector().callEnded(this);
}
void CSpriteEditBox::editBoxTextChanged(eng::EditBox*, const std::string&) {
    selector().callMoved(this);
}
