/*
 * Builds the waiting screen and lines its parts up round the screen's centre. Both spriteLock
 * versions start from make, which sets up the touch claim, then add the veil, in one version the
 * background, and last the text with the spinner. The text comes last because placing it is what
 * widens the background; a background added afterwards keeps its own width until the next
 * setLockString. Parts are made once and kept in member pointers, so repeating a setter leaves an
 * existing part alone, except that the text is replaced.
 */
#include "ui/alerts/CSpriteLock.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "ui/ext/SpriteSafe.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

constexpr const char* kBackground = "LayerCommon/im_lockbg.png";
constexpr const char* kSpinnerSheet = "common/buff.png";
constexpr const char* kFont = "Arial-BoldMT";
constexpr float kFontSize = 35;
constexpr uint8_t kVeilOpacity = 80;
constexpr float kTextLift = 38;
constexpr float kSpinnerDrop = 30;
constexpr float kLogoDrop = 65;
// Room the box leaves either side of its text.
constexpr float kTextMargin = 30;
// The most dots the waiting text grows by.
constexpr const char* kMostDots = " . . .";
// A touch priority that means "do not take touches".
constexpr int kNoTouchPriority = 1000;

eng::Size screenSize() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

CSpriteLock* CSpriteLock::make() {
    auto* lock = new CSpriteLock();
    if (!lock->init()) {
        delete lock;
        return nullptr;
    }
    lock->setTouchMode(eng::TouchMode::OneByOne);
    // Set before touches are enabled, because registerWithTouchDispatcher reads the priority to
    // decide whether and where to register.
    lock->setTouchPriority(kTouchPriority);
    lock->setTouchEnabled(true);
    lock->autorelease();
    return lock;
}

CSpriteLock* CSpriteLock::spriteLock(const std::string& text, float width, float height) {
    CSpriteLock* lock = make();
    if (!lock) return nullptr;
    lock->setLockColor(eng::Color3B::BLACK, width, height);
    lock->setLockBack();
    lock->setLockSprite(text);
    return lock;
}

CSpriteLock* CSpriteLock::spriteLock(const std::string& text, const eng::Color3B& color, float width,
                                     float height) {
    CSpriteLock* lock = make();
    if (!lock) return nullptr;
    lock->setLockColor(color, width, height);
    lock->setLockSprite(text);
    return lock;
}

CSpriteLock::~CSpriteLock() {
    eng::NotificationCenter::getInstance().postNotification("ccNd_CSpriteLockRemove");
}

void CSpriteLock::setLockColor(const eng::Color3B& color, float width, float height) {
    // Only the first call counts: a later one changes neither colour nor size.
    if (veil_) return;
    veil_ = eng::LayerColor::create(eng::Color4B(color, kVeilOpacity), width, height);
    const eng::Size& size = getContentSize();
    // Centres the veil on the layer, also when it is larger: a veil 1200 wide on a layer 960 wide
    // starts at x = -120.
    veil_->setPosition((size.width - width) / 2, (size.height - height) / 2);
    addChild(veil_, 0, kVeilTag);
}

void CSpriteLock::setLockBack() {
    if (background_) return;
    eng::Rect rect;
    bool rotated = false;
    eng::Texture2D* texture = GetTextureSafe(kBackground, rect, rotated);
    if (!texture) return;  // the veil, text and spinner still show
    background_ = CSpriteImage::spriteImageWithTexture(texture, rect);
    if (!background_) return;
    // A frame stored turned in its atlas is shown by turning it back.
    backgroundTurned_ = rotated;
    if (rotated) background_->setRotation(-90);
    const eng::Size size = screenSize();
    background_->setPosition(size.width / 2, size.height / 2);
    addChild(background_);
}

void CSpriteLock::setLockSprite(const std::string& text) {
    if (!waitLabel_) {
        waitLabel_ = CSpriteLabel::spriteLabelWithString(text, kFont, kFontSize);
        // Anchored at its left end, so the text stays put and grows to the right as dots are
        // added.
        waitLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
        addChild(waitLabel_, 1, kTextTag);
    }
    setLockString(text);
    addSpinner();
}

void CSpriteLock::setLockString(const std::string& text) {
    // Before setLockSprite has made the label there is nothing to change, and the text is dropped.
    if (!waitLabel_) return;
    waitLabel_->setEllipsisAction(text);
    // Placed after the text is set, since the position is worked out from the new text's width.
    placeText();
}

void CSpriteLock::placeText() {
    const eng::Size size = screenSize();
    const float width = waitLabel_->getContentSize().width;
    waitLabel_->setPosition((size.width - width) / 2, size.height / 2 + kTextLift);
    fitBackground();
}

// The box is centred and the text starts where its plain form is centred: the box
// is widened past its picture where the text's right end, with its most dots, and
// a margin on both sides need it.
void CSpriteLock::fitBackground() {
    if (!background_ || !waitLabel_) return;
    const float plain = waitLabel_->getContentSize().width;
    const float dotted = eng::FontMetrics::getInstance()
                             .measure(waitLabel_->getFontName(), waitLabel_->getFontSize(),
                                      waitLabel_->getShownText() + kMostDots)
                             .width;
    // With a plain width of 200 and a dotted one of 240, the text starts 100 left of the centre
    // and ends 140 right of it. Half the box must then be 140 + 30 = 170, so needed is 480 - 200 +
    // 60 = 340.
    const float needed = 2 * dotted - plain + 2 * kTextMargin;
    const eng::Size picture = background_->getContentSize();
    // A turned picture lies on its side, so its height is what shows as width, and its y scale is
    // what widens it.
    const float shownWidth = backgroundTurned_ ? picture.height : picture.width;
    if (shownWidth <= 0) return;
    // Never narrower than the picture. The scale comes from the unscaled content size, so it does
    // not build up from text to text, and a shorter text brings the box back: needed 340 on a
    // picture 300 wide gives about 1.13, needed 250 gives 1.
    const float scale = std::max(1.0f, needed / shownWidth);
    if (backgroundTurned_) {
        background_->setScaleY(scale);
    } else {
        background_->setScaleX(scale);
    }
}

void CSpriteLock::addSpinner() {
    // setLockSprite may run again for a new text; the running spinner is then kept.
    if (spinner_) return;
    eng::Rect sheet;
    bool rotated = false;
    eng::Texture2D* texture = GetTextureSafe(kSpinnerSheet, sheet, rotated);
    if (!texture) return;
    const float cellWidth = sheet.size.width / kSpinnerColumns;
    const float cellHeight = sheet.size.height / kSpinnerRows;
    std::vector<eng::SpriteFrame*> frames;
    for (int row = 0; row < kSpinnerRows; ++row) {
        for (int column = 0; column < kSpinnerColumns; ++column) {
            // Cells are cut row by row, offset by the sheet's origin because it may sit inside a
            // larger texture. For a 400 x 300 sheet a cell is 100 x 100, and row 1, column 2
            // starts 200 right of and 100 past the origin. The 12 frames at 0.1 seconds make a
            // loop of 1.2 seconds.
            eng::Rect cell(sheet.origin.x + cellWidth * static_cast<float>(column),
                           sheet.origin.y + cellHeight * static_cast<float>(row), cellWidth, cellHeight);
            frames.push_back(eng::SpriteFrame::createWithTexture(texture, cell));
        }
    }
    spinner_ = eng::Sprite::createWithSpriteFrame(frames.front());
    if (!spinner_) return;
    const eng::Size size = screenSize();
    spinner_->setPosition(size.width / 2, size.height / 2 - kSpinnerDrop);
    addChild(spinner_, 2, kSpinnerTag);
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, kSpinnerFrameSeconds);
    spinner_->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

void CSpriteLock::setLogoFontFile(const std::string& picture) {
    // The first logo stays; a call whose picture gave no image leaves the way open for another
    // try.
    if (logo_) return;
    logo_ = CSpriteImage::spriteImageWithFile(picture);
    if (!logo_) return;
    const eng::Size size = screenSize();
    logo_->setPosition(size.width / 2, size.height / 2 - kLogoDrop);
    addChild(logo_, 2);
}

void CSpriteLock::registerWithTouchDispatcher() {
    if (getTouchPriority() == kNoTouchPriority) return;
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CSpriteLock::ccTouchBegan(eng::Touch* /*touch*/) {
    // Claiming the touch, together with the swallowing registration above, keeps it from targeted
    // delegates served later.
    return true;
}
