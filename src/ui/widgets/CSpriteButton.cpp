/*
 * Draws a button from up to three state pictures, or from a nine-patch background and a caption,
 * and turns touches into handler calls. The picture setters fill the state slots and end in
 * setSpriteButtonStatus, which has showPicture copy the chosen picture onto the button or its
 * background. Selecting and enabling add tint and opacity on top. Size changes go through the
 * setContentSize override, which keeps the background and caption fitted. Entering the scene
 * registers the button for touches and leaving it unregisters it; in between, the ccTouch methods
 * update the pressed look and call the selector's handlers.
 */
#include "ui/widgets/CSpriteButton.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/ext/SpriteSafe.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

constexpr int kCaptionZ = 1;
constexpr int kBackgroundZ = 0;
constexpr uint8_t kDisabledOpacity = 166;

// Setup runs before this returns, which is why the factories' lambdas may capture their arguments
// by reference. The result is autoreleased, so the caller has to retain it or add it to a parent
// to keep it.
template <typename Setup>
CSpriteButton* makeButton(int priority, Setup setup) {
    auto* button = new CSpriteButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->setTouchProiorty(priority, true);
    setup(*button);
    return button;
}

// A nine-patch of the picture (file, else frame) with its centre at the middle point.
eng::Scale9Sprite* makeNinePatch(const std::string& path) {
    eng::Rect rect;
    bool rotated = false;
    eng::Texture2D* texture = GetTextureSafe(path, rect, rotated);
    if (!texture) return nullptr;
    eng::Size size = rect.size;
    // A rotated picture has its sides swapped before the middle is taken: 40 by 100 becomes 100 by
    // 40, and the centre patch then starts at (50, 20).
    if (rotated) std::swap(size.width, size.height);
    eng::Rect insets(size.width / 2, size.height / 2, 1, 1);
    if (FindSpriteFrame(path) && !eng::TextureCache::getInstance().hasPicture(path))
        return eng::Scale9Sprite::createWithSpriteFrameName(path, insets);
    return eng::Scale9Sprite::create(path, eng::Rect(), insets);
}

}  // namespace

CSpriteButton* CSpriteButton::spriteButton(int priority) {
    return makeButton(priority, [](CSpriteButton&) {});
}

CSpriteButton* CSpriteButton::spriteButtonWithStatus1(const std::string& path, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) { b.setSpriteButtonWithFileStatus1(path); });
}

CSpriteButton* CSpriteButton::spriteButtonWithStatus2(const std::string& path, int state, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) { b.setSpriteButtonWithFileStatus2(path, state); });
}

CSpriteButton* CSpriteButton::spriteButtonWithStatus3(const std::string& path, int state, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) { b.setSpriteButtonWithFileStatus3(path, state); });
}

CSpriteButton* CSpriteButton::spriteButtonWithFile(const std::string& path, int count, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) { b.setSpriteButtonWithFileStatus(path, count); });
}

CSpriteButton* CSpriteButton::spriteButtonWithFrameName(const std::string& name, int which, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) { b.setSpriteButtonWithFrameName(name, which); });
}

CSpriteButton* CSpriteButton::spriteButtonWithLabel(const std::string& text, const std::string& font,
                                                    float size, const std::string& scale9Path, int priority) {
    return makeButton(priority, [&](CSpriteButton& b) {
        b.setButtonLabel(text, font, size);
        b.setScale9File(scale9Path);
    });
}

// Covers a button destroyed while still registered; after a normal onExit this does nothing.
CSpriteButton::~CSpriteButton() {
    unregisterFromDispatcher();
}

bool CSpriteButton::init() {
    return Sprite::init();
}

eng::Sprite* CSpriteButton::makePicture(const std::string& path) {
    return CreateSpriteSafe(path);
}

eng::Sprite* CSpriteButton::makePicture(eng::Texture2D* texture, const eng::Rect& rect) {
    return texture ? eng::Sprite::createWithTexture(texture, rect) : nullptr;
}

void CSpriteButton::setSpriteButtonWithFileStatus1(const std::string& path) {
    normalPicture_ = makePicture(path);  // a missing picture leaves the state without one
    setSpriteButtonStatus(Normal);
}

// Keeps a pressed picture that is already there and ignores the new path, unlike the normal
// picture, which is replaced each time. A load that failed left the slot empty, so a later call
// tries again. The disabled picture below works the same way.
void CSpriteButton::setSpriteButtonWithFileStatus2(const std::string& path, int state) {
    if (!pressedPicture_) pressedPicture_ = makePicture(path);
    setSpriteButtonStatus(state);
}

void CSpriteButton::setSpriteButtonWithFileStatus3(const std::string& path, int state) {
    if (!disabledPicture_) disabledPicture_ = makePicture(path);
    setSpriteButtonStatus(state);
}

// Cuts one picture into equal columns in the order normal, pressed, disabled. A width of 300 with
// count 3 gives cells at offsets 0, 100 and 200. The count is held to 1 to 3, so it can neither
// divide by zero nor run past the three slots.
void CSpriteButton::setSpriteButtonWithFileStatus(const std::string& path, int count) {
    count = std::clamp(count, 1, 3);
    eng::Rect whole;
    bool rotated = false;
    eng::Texture2D* texture = GetTextureSafe(path, whole, rotated);
    if (texture) {
        float width = whole.size.width / static_cast<float>(count);
        eng::RefPtr<eng::Sprite>* pictures[] = {&normalPicture_, &pressedPicture_, &disabledPicture_};
        for (int i = 0; i < count; ++i) {
            eng::Rect cell(whole.origin.x + width * static_cast<float>(i), whole.origin.y, width,
                           whole.size.height);
            eng::RefPtr<eng::Sprite>& picture = *pictures[i];
            if (!picture) picture = makePicture(texture, cell);
            if (picture) picture->setTextureRect(cell);
        }
    }
    setSpriteButtonStatus(Normal);
}

void CSpriteButton::setSpriteButtonWithTextureRect(eng::Texture2D* texture, const eng::Rect& rect,
                                                   int state) {
    eng::RefPtr<eng::Sprite>* pictures[] = {&normalPicture_, &pressedPicture_, &disabledPicture_};
    // The state is used as an index into the slots, so it is checked first. A state out of range
    // or a null texture changes no picture, but the state is still passed on below.
    if (state >= Normal && state <= Disabled && texture) {
        eng::RefPtr<eng::Sprite>& picture = *pictures[state];
        if (!picture) {
            picture = makePicture(texture, rect);
        } else {
            picture->setTexture(texture);
            picture->setTextureRect(rect);
        }
    }
    setSpriteButtonStatus(state);
}

void CSpriteButton::setSpriteButtonWithFrameName(const std::string& frameName, int which) {
    eng::RefPtr<eng::Sprite>* pictures[] = {&normalPicture_, &pressedPicture_, &disabledPicture_};
    // Here the slots count from 1: 1 is normal, 2 pressed, 3 disabled. A filled slot is kept, and
    // an unknown frame name leaves the slot empty.
    if (which >= 1 && which <= 3 && !*pictures[which - 1]) {
        if (eng::SpriteFrame* frame = FindSpriteFrame(frameName))
            *pictures[which - 1] = eng::Sprite::createWithSpriteFrame(frame);
    }
    setSpriteButtonStatus(Normal);
}

// A null picture leaves the current look, so a state without a picture keeps showing the previous
// one.
void CSpriteButton::showPicture(eng::Sprite* picture) {
    if (!picture) return;
    if (background_) {
        // Initialising the nine-patch again would lose its size and insets, so both are read
        // first; the size is put back afterwards. The RefPtr holds the frame while the nine-patch
        // takes it over.
        eng::Size size = background_->getContentSize();
        eng::Rect insets = background_->getCapInsets();
        eng::RefPtr<eng::SpriteFrame> frame(picture->displayFrame());
        background_->initWithSpriteFrame(frame.get(), insets);
        background_->setContentSize(size);
        return;
    }
    setTexture(picture->getTexture());
    setTextureRect(picture->getTextureRect(), picture->isTextureRectRotated(), picture->getContentSize());
    // Goes through the override so that the caption is centred again for the new picture.
    setContentSize(picture->getContentSize());
}

// The disabled state also turns the button off. Going back to Normal changes the picture only;
// setEnable(true) is needed to take touches again. An unknown state is stored without changing the
// look.
void CSpriteButton::setSpriteButtonStatus(int state) {
    switch (state) {
        case Normal:
            showPicture(normalPicture_.get());
            break;
        case Pressed:
            showPicture(pressedPicture_.get());
            break;
        case Disabled:
            showPicture(disabledPicture_.get());
            setEnable(false);
            break;
        default:
            break;
    }
    status_ = state;
}

// With a caption or background those children carry the visible look, so they are tinted in place
// of the sprite itself.
void CSpriteButton::applyTint(const eng::Color3B& color) {
    if (!caption_ && !background_) {
        setColor(color);
        return;
    }
    if (caption_) caption_->setColor(color);
    if (background_) background_->setColor(color);
}

// Compares texture, rectangle and rotation, since two cells of one sheet share a texture and
// differ only in their rectangle. With no normal picture, any pressed picture counts as different.
bool CSpriteButton::hasOwnPressedLook() const {
    if (!pressedPicture_) return false;
    if (!normalPicture_) return true;
    return pressedPicture_->getTexture() != normalPicture_->getTexture() ||
           pressedPicture_->getTextureRect() != normalPicture_->getTextureRect() ||
           pressedPicture_->isTextureRectRotated() != normalPicture_->isTextureRectRotated();
}

void CSpriteButton::setSelect(bool selected) {
    // A disabled button keeps its disabled look whatever the touch code asks for.
    if (!enabled_) return;
    selected_ = selected;
    if (pressedPicture_) setSpriteButtonStatus(selected ? Pressed : Normal);
    // A pressed picture that is the normal one (the lobby's head shows the face in both states)
    // would show no press: the tint shows it, as for a button without one.
    if (!hasOwnPressedLook()) applyTint(selected ? selectColor_ : normalColor_);
}

// Changes the flag, tint and opacity but not the picture; the disabled picture appears through
// setSpriteButtonStatus, which calls this in turn.
void CSpriteButton::setEnable(bool enabled) {
    enabled_ = enabled;
    applyTint(enabled ? normalColor_ : disableColor_);
    setOpacity(enabled ? 255 : kDisabledOpacity);
}

// Each colour setter stores its colour and applies it only if the button is now in the matching
// state, so colours can be set in any order without disturbing the look.
void CSpriteButton::setColorNormal(const eng::Color3B& color) {
    normalColor_ = color;
    if (enabled_ && !selected_) applyTint(color);
}

void CSpriteButton::setColorSelect(const eng::Color3B& color) {
    selectColor_ = color;
    // A button whose pressed picture differs from the normal one shows the press by that picture,
    // so the select colour stays unused there.
    if (enabled_ && selected_ && !hasOwnPressedLook()) applyTint(color);
}

void CSpriteButton::setColorDisable(const eng::Color3B& color) {
    disableColor_ = color;
    if (!enabled_) applyTint(color);
}

void CSpriteButton::setButtonLabel(const std::string& text, const std::string& font, float size) {
    captionText_ = text;
    captionFont_ = font;
    captionSize_ = size;
    // The caption is created once and later updated in place, so it stays the same child node.
    if (!caption_) {
        caption_ = CSpriteLabel::spriteLabelWithString(text, font, size);
        if (!caption_) return;
        caption_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(caption_, kCaptionZ);
    } else {
        caption_->setFontName(font);
        caption_->setFontSize(size);
        caption_->setString(text);
    }
    // Matches the caption to the button's present state, because a newly created label has not had
    // the button's tint yet.
    caption_->setColor(enabled_ ? normalColor_ : disableColor_);
    sizeToCaption();
}

void CSpriteButton::sizeToCaption() {
    if (!caption_) return;
    eng::Size text = caption_->getContentSize();
    // The margin is the total for both sides: a text of 80 by 20 with a margin of 30 by 10 gives
    // 110 by 30, which leaves 15 points left and right of the centred caption.
    setContentSize(eng::Size(text.width + captionMargin_.width, text.height + captionMargin_.height));
}

void CSpriteButton::setScale9File(const std::string& path) {
    if (background_) {
        background_->removeFromParent();
        // Cleared at once, because an empty path returns just below and later background checks
        // must not reach the removed node.
        background_ = nullptr;
    }
    if (path.empty()) return;
    background_ = makeNinePatch(path);
    if (!background_) return;
    background_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(background_, kBackgroundZ);
    // With a caption the button's size follows the text and the background is stretched to it.
    // Without one the nine-patch is only centred, and takes the button's size at the next
    // setContentSize.
    if (caption_)
        sizeToCaption();
    else
        centreChildren();
}

void CSpriteButton::setScale9RelativeSize(const eng::Size& margin) {
    captionMargin_ = margin;
    sizeToCaption();
}

void CSpriteButton::setContentSize(const eng::Size& size) {
    Sprite::setContentSize(size);
    if (background_) background_->setContentSize(size);
    centreChildren();
}

void CSpriteButton::centreChildren() {
    eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (background_) background_->setPosition(centre);
    if (caption_) caption_->setPosition(centre);
}

// Off shows the normal picture again. If the wanted picture is missing, only the flag changes.
void CSpriteButton::setToggleCutover(bool on) {
    toggleOn_ = on;
    eng::Sprite* shown = on ? static_cast<eng::Sprite*>(togglePicture_.get()) : normalPicture_.get();
    if (!shown) return;
    setTexture(shown->getTexture());
    setTextureRect(shown->getTextureRect(), shown->isTextureRectRotated(), shown->getContentSize());
    setContentSize(shown->getContentSize());
}

void CSpriteButton::setSpriteButtonWithToggleFile(const std::string& path, int count) {
    // The toggle is a whole button used as a holder for its picture. It is not added to the tree
    // here, so it does not enter the scene or register for touches through this call.
    togglePicture_ = spriteButtonWithFile(path, count, touchPriority_);
}

void CSpriteButton::setTouchProiorty(int priority, bool swallow) {
    touchPriority_ = priority;
    swallowTouches_ = swallow;
    // A running button registers at once with the new values; before that they are only stored,
    // and onEnter uses them.
    if (isRunning()) registerWithDispatcher();
}

void CSpriteButton::setTouchBeganTarget(void* target, SpriteHandler handler) {
    selector().setSelectorBegan(target, std::move(handler));
}

void CSpriteButton::setTouchMovedTarget(void* target, SpriteHandler handler) {
    selector().setSelectorMoved(target, std::move(handler));
}

void CSpriteButton::setTouchEndedTarget(void* target, SpriteHandler handler) {
    selector().setSelectorEnded(target, std::move(handler));
}

void CSpriteButton::registerWithDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                            swallowTouches_);
    registered_ = true;
}

void CSpriteButton::unregisterFromDispatcher() {
    // Both onExit and the destructor come here, and the flag makes the second call do nothing.
    if (!registered_) return;
    registered_ = false;
    // A button may outlive the director at shutdown, so its existence is checked before it is
    // asked for the dispatcher.
    if (eng::Director::hasInstance())
        eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void CSpriteButton::onEnter() {
    Sprite::onEnter();
    registerWithDispatcher();
}

void CSpriteButton::onExit() {
    unregisterFromDispatcher();
    Sprite::onExit();
}

eng::Rect CSpriteButton::ownRect() const {
    return eng::Rect(0, 0, getContentSize().width, getContentSize().height);
}

// The button's area widened by half its size on each side: for 100 by 40 it spans -50 to 150
// across and -20 to 60 up, so a finger may slip a little during a press.
eng::Rect CSpriteButton::driftRect() const {
    eng::Size size = getContentSize();
    return eng::Rect(-size.width / 2, -size.height / 2, size.width * 2, size.height * 2);
}

// Checks the ancestors too, since a button in a hidden panel still has its own visible flag set
// and the point test would accept a touch on it.
bool CSpriteButton::shownOnScreen() const {
    for (const eng::Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Stores the point in the selector as well, before any handler runs, so a handler can read where
// the touch was.
eng::Vec2 CSpriteButton::touchPoint(eng::Touch* touch) {
    eng::Vec2 point = convertTouchToNodeSpace(touch);
    selector().touchPoint = point;
    return point;
}

// Returns true only for a press that starts inside the button's own area while it is enabled and
// shown. The pressed look is set before the handler is called.
bool CSpriteButton::ccTouchBegan(eng::Touch* touch) {
    eng::RefPtr<CSpriteButton> keepAlive(this);  // a handler may remove the button
    eng::Vec2 point = touchPoint(touch);
    if (!shownOnScreen()) return false;
    if (!ownRect().containsPoint(point) || !enabled_) return false;
    setSelect(true);
    selector().callBegan(this);
    return true;
}

// Drifting out of the wider area drops the pressed look and stops the moved calls; coming back
// restores both within the same touch.
void CSpriteButton::ccTouchMoved(eng::Touch* touch) {
    eng::RefPtr<CSpriteButton> keepAlive(this);
    eng::Vec2 point = touchPoint(touch);
    if (driftRect().containsPoint(point) && enabled_) {
        setSelect(true);
        selector().callMoved(this);
    } else {
        setSelect(false);
    }
}

void CSpriteButton::ccTouchEnded(eng::Touch* touch) {
    eng::RefPtr<CSpriteButton> keepAlive(this);
    if (selected_) setSelect(false);
    eng::Vec2 point = touchPoint(touch);
    // A release outside the wider area cancels the press: the look was already reset above, and no
    // handler runs.
    if (!driftRect().containsPoint(point) || !enabled_) return;
    // Flipped before the handlers, so they find the new toggle state.
    if (togglePicture_) setToggleCutover(!toggleOn_);
    selector().callEnded(this);
    // Runs after the ended handler, which may already have removed the button; keepAlive is what
    // keeps this call valid.
    selector().runExtraCallback(this);
}
