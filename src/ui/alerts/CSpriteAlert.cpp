/*
 * Builds a modal message box: a dark veil, a box, title, text and a row of buttons chosen by an
 * alert type. The static factories all go through make, which runs initAlert; an answer then
 * leaves by the delegate, the ended handler, or both. Each button carries a number in its
 * paramData, and a press copies it to clickedIndex_ before the callbacks run. The countdown and
 * the back-key notification also close the alert, but without calling the delegate or the ended
 * handler. Look settings and the back-key flag are shared by all alerts, and resetClassValues
 * restores their defaults.
 */
#include "ui/alerts/CSpriteAlert.h"

#include <array>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "protocol/CFrameManager.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/ext/Scale9SpriteEx.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

constexpr const char* kBoxPicture = "SetScene/popBox.png";
constexpr const char* kSystemTitle = "common/systemAlert.png";
constexpr const char* kCaptionButtonPicture = "LayerCommon/bt_alert0.png";
constexpr const char* kSurePicture = "common/sure.png";
constexpr const char* kCancelPicture = "common/cancel.png";
constexpr const char* kButtonFont = "Arial-BoldMT";
constexpr const char* kCancelNotice = "ccNd_ButtonAndroidCancel";
constexpr float kButtonFontSize = 50;
constexpr float kTitleFontSize = 45;
constexpr float kTextFontSize = 30;
constexpr uint8_t kVeilOpacity = 66;
constexpr float kButtonRow = 100;
constexpr float kOverlayLift = 4;
constexpr float kTextLineStep = 400;
constexpr float kTimerInterval = 1.0f / 60;
constexpr const char* kTimerKey = "alertTimer";
constexpr int kOverlayTag = 77;
const eng::Size kTextArea(420, 180);

// The buttons an alert type can have.
enum ButtonKind { OkSingle, OkPair, Cancel, Exit, Retry, Account, ExitGame, Visitor };

// One row of the button table. `index` is the number the alert reports when the button is pressed,
// not a position in the table or in buttons_.
struct ButtonSpec {
    const char* caption;
    const char* picture;      // captioned style
    const char* pictureOnly;  // picture-only style
    const char* pressed;      // picture-only style; null: none
    uint32_t index;
    float scale;
};

// The rows must stay in the order of ButtonKind, because makeTypeButton uses the enum value as the
// array index. Retry, for example, is 4, so it takes the fifth row and reports 2. Reported numbers
// may repeat between types: both confirm rows report 1, and Exit and ExitGame both report 3.
const std::array<ButtonSpec, 8> kButtons{{
    {"确定", "NewSetPersonInf/VIP_Bt_normal.png", "NewSetPersonInf/VIP_Bt_normal.png", nullptr, 1, 1},
    {"确定", "NewSetPersonInf/VIP_Bt_normal.png", "NewSetPersonInf/VIP_Bt_normal.png",
     "NewSetPersonInf/VIP_Bt_light.png", 1, 1},
    {"取消", "common/cancelBt_N.png", "common/cancelBt_N.png", "common/cancelBt_S.png", 0, 1},
    {"退出", "DiaLog/exit.png", "DiaLog/exit.png", "DiaLog/exit-1.png", 3, 1},
    {"重试", "DiaLog/again.png", "DiaLog/again.png", "DiaLog/again-1.png", 2, 1},
    {"账号登录", "DiaLog/account.png", "DiaLog/account.png", "DiaLog/account-1.png", 4, 0.8f},
    {"退出游戏", "DiaLog/cancelItem.png", "common/cancelItem.png", "common/cancelItem-1.png", 3, 0.8f},
    {"游客登录", "DiaLog/visitorLogin.png", "DiaLog/visitorLogin.png", "DiaLog/visitorLogin-1.png", 5, 0.8f},
}};

// The order of a list becomes the order in buttons_ and so the left-to-right order on the box.
// Types not named here get no buttons, which leaves the row free for buttons added by caption.
std::vector<ButtonKind> buttonsOfType(int type) {
    switch (type) {
        case SpriteAlert_Ok:
            return {OkSingle};
        case SpriteAlert_OkCancel:
            return {OkPair, Cancel};
        case SpriteAlert_ExitRetry:
            return {Exit, Retry};
        case SpriteAlert_LoginChoice:
            return {Account, ExitGame, Visitor};
        default:
            return {};
    }
}

// One flag for the whole program, not one per alert. It is lowered by postAndroidNotifyCancel, by
// the destruction of an alert and by resetClassValues.
bool gAndroidCancel = false;

}  // namespace

// These class-wide settings are read while the parts of an alert are made, so a change does not
// touch parts that already exist. Button type 0 means captioned buttons; other values mean
// picture-only ones.
int CSpriteAlert::m_eButtonType = 0;
eng::Color3B CSpriteAlert::m_ContentColor = eng::Color3B::WHITE;
eng::Size CSpriteAlert::m_sButtonSizeAdd(40, 40);
// A width of zero means no cap insets are set, and addBox then builds the box with Scale9SpriteEx
// instead.
eng::Rect CSpriteAlert::m_sBackCapInset;

void CSpriteAlert::resetClassValues() {
    m_eButtonType = 0;
    m_ContentColor = eng::Color3B::WHITE;
    m_sButtonSizeAdd = eng::Size(40, 40);
    m_sBackCapInset = eng::Rect();
    gAndroidCancel = false;
}

// ---- Creation --------------------------------------------------------------------

CSpriteAlert* CSpriteAlert::make(const std::string& title, const std::string& text,
                                 const std::string& boxPicture, int type) {
    eng::ResetRegistry::add(&CSpriteAlert::resetClassValues);
    auto* alert = new CSpriteAlert();
    // init has to come first, since initAlert sizes the veil and centres the box from the layer's
    // content size. A failed alert is not yet in the autorelease pool, so it is deleted directly.
    if (!alert->init() || !alert->initAlert(title, text, boxPicture, type)) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

CSpriteAlert* CSpriteAlert::spriteAlert(const std::string& title, const std::string& text, eng::Ref* target,
                                        SEL_AlertHandler handler, int type) {
    CSpriteAlert* alert = make(title, text, kBoxPicture, type);
    if (alert) alert->setTargetHandler(target, handler);
    return alert;
}

CSpriteAlert* CSpriteAlert::spriteAlertWithSystemTips(const std::string& text, eng::Ref* target,
                                                      SEL_AlertHandler handler, int type, uint8_t kind) {
    // The title passed here is a picture path, which addTexts loads as the title image.
    CSpriteAlert* alert = spriteAlert(kSystemTitle, text, target, handler, type);
    if (alert) alert->kindValue_ = kind;
    return alert;
}

CSpriteAlert* CSpriteAlert::spriteAlert(const std::string& title, const std::string& text,
                                        CSpriteAlertDelegate* delegate, int type) {
    CSpriteAlert* alert = make(title, text, kBoxPicture, type);
    if (alert) alert->delegate_ = delegate;
    return alert;
}

CSpriteAlert* CSpriteAlert::spriteAlertWithSystemTips(const std::string& text, CSpriteAlertDelegate* delegate,
                                                      int type) {
    return spriteAlert(kSystemTitle, text, delegate, type);
}

CSpriteAlert* CSpriteAlert::spriteAlert(const std::string& title, const std::string& text,
                                        const std::string& boxPicture, int type) {
    return make(title, text, boxPicture, type);
}

CSpriteAlert* CSpriteAlert::spriteAlertWithBackFile(const std::string& title, const std::string& text,
                                                    const std::string& boxPicture, int type) {
    return make(title, text, boxPicture, type);
}

CSpriteAlert::~CSpriteAlert() {
    gAndroidCancel = false;
}

bool CSpriteAlert::initAlert(const std::string& title, const std::string& text, const std::string& boxPicture,
                             int type) {
    const eng::Size& size = getContentSize();
    // The veil takes the default z order and the box goes in at 1, so the box is drawn over it.
    veil_ = eng::LayerColor::create(eng::Color4B(eng::Color3B::BLACK, kVeilOpacity), size.width, size.height);
    addChild(veil_);
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    buttonType_ = type;
    // Creation still succeeds without a box. box_ stays null, so addTexts, which uses it
    // unchecked, must not run, and the button and layout methods return early.
    if (!addBox(boxPicture)) return true;  // only the back key or the owner closes it
    addTexts(title, text);
    setSpriteAlertWithButtonType(type);
    return true;
}

void CSpriteAlert::setTargetHandler(eng::Ref* target, SEL_AlertHandler handler) {
    // Both parts are needed for the member call, so an incomplete pair registers nothing.
    if (!target || !handler) return;
    selector().setSelectorEnded(target, [target, handler](eng::Node* alert) { (target->*handler)(alert); });
}

bool CSpriteAlert::addBox(const std::string& picture) {
    eng::Node* box = nullptr;
    if (m_sBackCapInset.size.width != 0)
        box = eng::Scale9Sprite::create(m_sBackCapInset, picture);
    else
        box = Scale9SpriteEx::createEx(picture);
    if (!box) {
        eng::Log::error("alert box \"%s\" is neither a file nor a sprite frame", picture.c_str());
        return false;
    }
    const eng::Size& size = getContentSize();
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(size.width / 2, size.height / 2);
    addChild(box, 1);
    box_ = box;
    return true;
}

void CSpriteAlert::addTexts(const std::string& title, const std::string& text) {
    // May be null when the title gives no image, hence the check here and another in
    // setSpriteAlertWithChildPos.
    titleImage_ = CSpriteImage::spriteImageWithFile(title);
    if (titleImage_) box_->addChild(titleImage_, 1);
    titleLabel_ = CSpriteLabel::spriteLabelWithString(title, kButtonFont, kTitleFontSize);
    titleLabel_->setVisible(false);
    box_->addChild(titleLabel_, 1);
    textLabel_ = CSpriteLabel::spriteLabelWithString(text, CSpriteLabel::getDefaultFontName(), kTextFontSize);
    textLabel_->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    textLabel_->setColor(m_ContentColor);
    textLabel_->setAnchorPoint(eng::Vec2(0.5f, 1));
    // Measured before setDimensions gives the label its fixed area, so it is the width of the
    // unwrapped text. setSpriteAlertWithChildPos estimates the number of lines from it.
    textLineWidth_ = textLabel_->getContentSize().width;
    textLabel_->setDimensions(kTextArea);
    box_->addChild(textLabel_, 1);
}

// ---- Buttons ---------------------------------------------------------------------

CSpriteButton* CSpriteAlert::makeTypeButton(int which) {
    const ButtonSpec& spec = kButtons[static_cast<size_t>(which)];
    CSpriteButton* button = nullptr;
    if (m_eButtonType == 0) {
        button = CSpriteButton::spriteButtonWithLabel(spec.caption, kButtonFont, kButtonFontSize,
                                                      spec.picture, kButtonPriority);
    } else {
        button = CSpriteButton::spriteButtonWithStatus1(spec.pictureOnly, kButtonPriority);
        // The single confirm button has no pressed picture in the table, so it keeps only its
        // normal one.
        if (button && spec.pressed)
            button->setSpriteButtonWithFileStatus2(spec.pressed, CSpriteButton::Pressed);
    }
    if (!button) return nullptr;
    button->setScale(spec.scale);
    // Must be set before addSpriteAlertButton, which builds the button's name from it.
    button->paramData().values[0] = spec.index;
    return button;
}

// Appends the buttons of the type to those already in buttons_ and lays out once at the end, when
// the final count is known.
void CSpriteAlert::setSpriteAlertWithButtonType(int type) {
    buttonType_ = type;
    if (!box_) return;
    for (ButtonKind kind : buttonsOfType(type)) {
        if (CSpriteButton* button = makeTypeButton(kind)) addSpriteAlertButton(button);
    }
    setSpriteAlertWithChildPos();
}

// Takes any button whose paramData already holds the number to report. It does not lay out the
// row; the caller does that once its buttons are in.
void CSpriteAlert::addSpriteAlertButton(CSpriteButton* button) {
    if (!button || !box_) return;
    button->setTouchEndedTarget(this, spriteHandler(this, &CSpriteAlert::ccButtonEventWithAlertButton));
    // Named by the value it reports, so a scripted run can press it.
    button->setName("alert_button_" + std::to_string(button->paramData().values[0]));
    buttons_.emplace_back(button);
    box_->addChild(button, 2);
}

void CSpriteAlert::addSpriteAlertButton(const std::string& caption) {
    CSpriteButton* button = CSpriteButton::spriteButtonWithLabel(caption, kButtonFont, kButtonFontSize,
                                                                 kCaptionButtonPicture, kButtonPriority);
    if (!button) return;
    button->setScale9RelativeSize(m_sButtonSizeAdd);
    // The number is the count before adding, so on an alert that began without buttons the
    // captions report 0, 1, 2 in the order they were added.
    button->paramData().values[0] = static_cast<uint32_t>(buttons_.size());
    addSpriteAlertButton(button);
    // The places depend on the count, so every added button moves the earlier ones too.
    setSpriteAlertWithChildPos();
}

void CSpriteAlert::setSpriteAlertWithButtonName(size_t index, const std::string& caption, float size) {
    // The index is the position in buttons_, not the reported number: in a confirm and cancel
    // pair, index 0 is the confirm button, which reports 1.
    if (CSpriteButton* button = getSpriteAlertButtonWithIndex(index))
        button->setButtonLabel(caption, kButtonFont, size);
}

CSpriteButton* CSpriteAlert::getSpriteAlertButtonWithIndex(size_t index) const {
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

void CSpriteAlert::addOverlay(CSpriteButton* button, const char* picture) {
    // Layout runs again after each caption added, and the tag keeps a button from collecting a
    // second overlay. An overlay also stays on when the count changes later.
    if (button->getChildByTag(kOverlayTag)) return;
    eng::Sprite* overlay = eng::Sprite::create(picture);
    if (!overlay) return;
    const eng::Size& size = button->getContentSize();
    overlay->setPosition(size.width / 2, size.height / 2 + kOverlayLift);
    button->addChild(overlay, 1, kOverlayTag);
}

// ---- Layout ----------------------------------------------------------------------

void CSpriteAlert::setSpriteAlertWithChildPos() {
    // Can be called repeatedly, as all positions are computed afresh from the box size.
    if (!box_) return;
    const eng::Size& box = box_->getContentSize();
    const float bw = box.width;
    const float bh = box.height;
    if (titleImage_) titleImage_->setPosition(bw / 2, bh * 0.93f);
    if (titleLabel_) titleLabel_->setPosition(bw / 2, bh - 30);
    if (textLabel_) {
        // The cast drops the fraction, so text 1000 wide gives 2 and is raised by 30, to 80 above
        // the middle of the box. Text narrower than 400 gives 0 and sits at 50. The label is
        // anchored at its top edge, so this is where the first line begins.
        const int lines = static_cast<int>(textLineWidth_ / kTextLineStep);
        textLabel_->setPosition(bw / 2, bh / 2 + 50 + 15 * static_cast<float>(lines));
    }
    // On a box 600 wide, two buttons stand at 150 and 450, and three at 120, 300 and 480. Other
    // counts are not placed here, so their buttons stay where they were.
    switch (buttons_.size()) {
        case 1:
            buttons_[0]->setPosition(bw / 2, kButtonRow);
            addOverlay(buttons_[0].get(), kSurePicture);
            break;
        case 2:
            buttons_[0]->setPosition(bw / 4, kButtonRow);
            buttons_[1]->setPosition(3 * bw / 4, kButtonRow);
            addOverlay(buttons_[0].get(), kSurePicture);
            addOverlay(buttons_[1].get(), kCancelPicture);
            break;
        case 3:
            buttons_[0]->setPosition(bw / 5, kButtonRow);
            buttons_[1]->setPosition(bw / 2, kButtonRow);
            buttons_[2]->setPosition(4 * bw / 5, kButtonRow);
            break;
        default:
            break;
    }
}

// Pops the box for 0.2 seconds in all. The last step returns to scale 1, so the box ends at its
// normal size.
void CSpriteAlert::setShowAction() {
    if (!box_) return;
    box_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.05f, 1.1f), eng::ScaleTo::create(0.1f, 0.9f),
                               eng::ScaleTo::create(0.05f, 1.0f)}));
}

// Does not add the alert to a parent itself but passes it along with the notification. The alert
// comes from make autoreleased, so something must take hold of it for it to live on.
void CSpriteAlert::show(uint8_t kind, bool animate) {
    if (animate) setShowAction();
    // Replaces the kind that spriteAlertWithSystemTips may have stored.
    kindValue_ = kind;
    GetFrameManager();  // the one that puts it on screen
    eng::NotificationCenter::getInstance().postNotification("ccNd_SpriteAlertShow", this);
}

// ---- Answers ---------------------------------------------------------------------

void CSpriteAlert::ccButtonEventWithAlertButton(CSpriteButton* button) {
    // The callbacks or removeFromParent may drop the last reference, and the alert is still used
    // between them.
    eng::RefPtr<CSpriteAlert> keepAlive(this);
    // Stored before the callbacks, so they can read from the alert which button was pressed.
    // Without a button it becomes kNotClicked.
    clickedIndex_ = button ? button->paramData().values[0] : kNotClicked;
    if (delegate_) delegate_->spriteAlertButtonClicked(this);
    if (selector().hasEnded()) selector().callEnded(this);
    // Removed before the notification goes out, so its receivers find the alert already detached
    // from its parent.
    removeFromParent();
    eng::NotificationCenter::getInstance().postNotification("ccNd_SpriteAlertRemove");
}

// Starts a countdown that closes the alert. The handler is called on every step with the seconds
// left and may be empty.
void CSpriteAlert::setUpdateButtonSelector(UpdateHandler handler, float seconds) {
    updateHandler_ = std::move(handler);
    remainingTime_ = seconds;
    schedule([this](float dt) { stepTimer(dt); }, kTimerKey, kTimerInterval);
}

void CSpriteAlert::stepTimer(float dt) {
    eng::RefPtr<CSpriteAlert> keepAlive(this);
    remainingTime_ -= dt;
    // The handler also sees the step that ends the countdown, with a negative value: 0.01 left and
    // a dt of 0.02 give -0.01. It may release the alert, which is why stepTimer holds a reference.
    if (updateHandler_) updateHandler_(this, remainingTime_);
    // Exactly zero does not close the alert yet; the following step does.
    if (remainingTime_ >= 0) return;
    // Stops every callback scheduled on this alert, not just the countdown. Closing this way
    // leaves clickedIndex_ as it was and does not post the removal notification.
    unscheduleAllCallbacks();
    removeFromParent();
}

// ---- Back key --------------------------------------------------------------------

void CSpriteAlert::setAndroidCancel(bool on) {
    gAndroidCancel = on;
}

// Returns the flag as it was before the call, so with `set` true the first call gives false and
// the next gives true until something lowers it.
bool CSpriteAlert::getAndroidCancel(bool set) {
    const bool was = gAndroidCancel;
    if (set) gAndroidCancel = true;
    return was;
}

void CSpriteAlert::postAndroidNotifyCancel() {
    // Lowered before posting, so observers that read the flag already find it false.
    gAndroidCancel = false;
    eng::NotificationCenter::getInstance().postNotification(kCancelNotice);
}

void CSpriteAlert::closeByBackKey() {
    // The notification's callback runs on this object, so a reference is held while the parent
    // lets go of it. No answer is reported and clickedIndex_ stays unchanged.
    eng::RefPtr<CSpriteAlert> keepAlive(this);
    removeFromParent();
}

// ---- Modality --------------------------------------------------------------------

void CSpriteAlert::onEnter() {
    Layer::onEnter();
    // Observing lasts only from onEnter to onExit, so the back key closes alerts that are in the
    // running scene. The lambda holds a plain `this`, so the removal in onExit must stay paired
    // with it.
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref*) { closeByBackKey(); }, kCancelNotice);
}

void CSpriteAlert::onExit() {
    eng::NotificationCenter::getInstance().removeObserver(this, kCancelNotice);
    Layer::onExit();
}

void CSpriteAlert::registerWithTouchDispatcher() {
    // The last argument asks the dispatcher to swallow the touches this layer claims. Buttons
    // register with kButtonPriority, which has to be served before kTouchPriority for a press to
    // reach them.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool CSpriteAlert::ccTouchBegan(eng::Touch* /*touch*/) {
    // Claims every touch, wherever it lands, so that nothing behind the alert reacts while it is
    // open.
    return true;
}
