/*
 * Holds the typed text and shows it, or the placeholder, in one label that refreshLabel updates. A
 * tap leads to openKeyboard, which starts an editing session and attaches the box to the text
 * input dispatcher; host text is accepted only during that session, and closeKeyboard ends it.
 * Program calls to setText bypass the delegate, while host edits report to it.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/draw/Utf8.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite*, Scale9Sprite*) {
    if (!normalBackground) return nullptr;
    auto* box = new EditBox();
    box->initWithSizeAndBackgroundSprite(size, normalBackground);
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground) {
    Control::init();
    if (background_) background_->removeFromParent();
    background_ = normalBackground;
    // Below zero, so the background is drawn before the box's own caret; the label at 1 comes
    // after both.
    if (background_) addChild(background_.get(), -1);
    if (!label_) {  // a second initialisation keeps the one caption
        label_ = LabelTTF::create("", "", 20);
        label_->setAnchorPoint(Vec2(0, 0.5f));
        addChild(label_.get(), 1);
    }
    // Comes last so that the new background and the label are both laid out to the size.
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    // Control::init calls this override before the first background and label exist, hence both
    // checks.
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    if (label_) label_->setPosition(0, size.height / 2);
}

std::string EditBox::clipped(const std::string& text) const {
    if (maxLength_ < 0) return text;
    // Counts code points, not bytes, so a cut never splits a UTF-8 sequence: "naïve" limited to 3
    // gives "naï", which is 4 bytes. A separate combining mark counts as one more.
    std::u32string codes = utf8ToCodePoints(text);
    if (codes.size() <= static_cast<size_t>(maxLength_)) return text;
    codes.resize(static_cast<size_t>(maxLength_));
    return codePointsToUtf8(codes);
}

void EditBox::setText(const std::string& text) {
    text_ = clipped(text);
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void EditBox::setMaxLength(int maxLength) {
    // Any negative limit means none, while 0 allows no text. The current text is cut at once, and
    // raising the limit later does not bring the rest back.
    maxLength_ = maxLength < 0 ? kNoMaxLength : maxLength;
    setText(text_);
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

// Before initialisation there is no caption yet; the call is ignored.
void EditBox::setFontName(const std::string& fontName) {
    if (label_) label_->setFontName(fontName);
}
void EditBox::setFontSize(float fontSize) {
    if (label_) label_->setFontSize(fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

std::string EditBox::getDisplayedText() const {
    // Tested before the password flag, so a placeholder is shown unmasked.
    if (text_.empty()) return placeholder_;
    if (inputFlag_ == EditBoxInputFlag::PASSWORD) return std::string(utf8ToCodePoints(text_).size(), '*');
    return text_;
}

void EditBox::refreshLabel() {
    if (!label_) return;
    label_->setString(getDisplayedText());
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
}

void EditBox::openKeyboard() {
    if (editing_ || !isEnabled()) return;
    // Set before the delegate is told, so a nested open returns at once and text sent from the
    // callback is accepted.
    editing_ = true;
    Director::getInstance()->getTextInputDispatcher()->attach(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::hostTextChanged(const std::string& text) {
    if (!editing_) return;
    std::string next = clipped(text);
    // Compared after clipping: with a limit of 3 and "abc" typed, "abcd" from the host changes
    // nothing and the delegate is not called.
    if (next == text_) return;
    text_ = next;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::hostReturn() {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);  // a form may close, and drop this box, on return
    if (delegate_) delegate_->editBoxReturn(this);
    // Does nothing if the delegate already closed the keyboard in its return callback.
    closeKeyboard();
}

void EditBox::closeKeyboard() {
    if (!editing_) return;
    // Cleared first, so a close made from the delegate's callback returns early and the end is
    // reported once per session.
    editing_ = false;
    if (Director::hasInstance()) Director::getInstance()->getTextInputDispatcher()->detach(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

EditBox::~EditBox() {
    // Detaches directly instead of calling closeKeyboard, so the delegate gets no callback with a
    // box being destroyed.
    if (Director::hasInstance()) Director::getInstance()->getTextInputDispatcher()->detach(this);
}

void EditBox::insertText(const std::string& text) {
    // Passing through hostTextChanged applies the editing check, the length limit and the delegate
    // call.
    hostTextChanged(text_ + text);
}

bool EditBox::ccTouchBegan(Touch* touch) {
    if (!isEnabled() || !isShownOnScreen() || !isTouchInside(touch)) return false;
    setHighlighted(true);
    sendActionsForControlEvents(CONTROL_EVENT_TOUCH_DOWN);
    return true;
}

void EditBox::ccTouchEnded(Touch* touch) {
    setHighlighted(false);
    if (isTouchInside(touch)) {
        sendActionsForControlEvents(CONTROL_EVENT_TOUCH_UP_INSIDE);
        // Opened after the handlers have run, so one that disables the box also keeps the keyboard
        // shut.
        openKeyboard();
    } else {
        sendActionsForControlEvents(CONTROL_EVENT_TOUCH_UP_OUTSIDE);
    }
}

}  // namespace eng

namespace eng {

Rect EditBox::getCaretRect() const {
    if (!label_) return {};
    // With no text the label measures the placeholder, so its width is ignored. Otherwise the
    // width is that of the shown string, asterisks included: 60 wide puts the caret at 60.
    const float x = text_.empty() ? 0 : label_->getContentSize().width;
    const float height = label_->getFontSize();
    // Centred on the label's line: a box 40 high with font size 20 gets a caret from 10 to 30.
    return Rect(label_->getPositionX() + x, getContentSize().height / 2 - height / 2, kCaretWidth, height);
}

void EditBox::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!editing_ || !label_) return;
    const Rect caret = getCaretRect();
    // Uses the displayed opacity, so the caret fades along with the box.
    const Color4B color(fontColor_, getDisplayedOpacity());
    drawQuad(renderer, nullptr, BlendFunc(), nodeToWorld,
             {Vec2(caret.getMinX(), caret.getMinY()), Vec2(caret.getMaxX(), caret.getMinY()),
              Vec2(caret.getMinX(), caret.getMaxY()), Vec2(caret.getMaxX(), caret.getMaxY())},
             {}, {color, color, color, color});
}

}  // namespace eng
