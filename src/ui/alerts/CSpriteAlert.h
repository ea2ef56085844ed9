#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "protocol/AlertHandler.h"
#include "ui/widgets/CSpriteInterface.h"

namespace eng {
class LayerColor;
}
class CSpriteAlert;
class CSpriteButton;
class CSpriteImage;
class CSpriteLabel;

// Which buttons an alert gets (index values in brackets).
enum _SpriteAlertType {
    SpriteAlert_None = 0,
    SpriteAlert_Ok = 1,           // OK (1)
    SpriteAlert_OkCancel = 2,     // OK (1), Cancel (0)
    SpriteAlert_ExitRetry = 4,    // Exit (3), Retry (2)
    SpriteAlert_LoginChoice = 5,  // Account login (4), Exit game (3), Visitor login (5)
};

// A listener told of the pressed button before the alert's handler.
class CSpriteAlertDelegate {
public:
    virtual ~CSpriteAlertDelegate() = default;
    virtual void spriteAlertButtonClicked(CSpriteAlert* alert) = 0;
};

// The modal message box: a veil over the screen, a box with a title picture,
// the text and the buttons of its type. It claims every touch while on screen
// (its buttons, one step higher, are served first) and reports the pressed
// button's index value to its handler, then removes itself.
class CSpriteAlert : public eng::Layer, public CSpriteInterface, public CAlertAnswer {
public:
    static constexpr int kTouchPriority = -227;
    static constexpr int kButtonPriority = -228;
    static constexpr uint32_t kNotClicked = 255;
    using UpdateHandler = std::function<void(CSpriteAlert*, float remaining)>;

    // Class-wide settings: button style (0 captioned, other picture-only), text
    // colour, margin of captioned buttons, box insets (zero width: middle insets).
    static int m_eButtonType;
    static eng::Color3B m_ContentColor;
    static eng::Size m_sButtonSizeAdd;
    static eng::Rect m_sBackCapInset;

    static CSpriteAlert* spriteAlert(const std::string& title, const std::string& text, eng::Ref* target,
                                     SEL_AlertHandler handler, int type);
    static CSpriteAlert* spriteAlertWithSystemTips(const std::string& text, eng::Ref* target,
                                                   SEL_AlertHandler handler, int type, uint8_t kind);
    static CSpriteAlert* spriteAlert(const std::string& title, const std::string& text,
                                     CSpriteAlertDelegate* delegate, int type);
    static CSpriteAlert* spriteAlertWithSystemTips(const std::string& text, CSpriteAlertDelegate* delegate,
                                                   int type);
    // Another box picture and no handler.
    static CSpriteAlert* spriteAlert(const std::string& title, const std::string& text,
                                     const std::string& boxPicture, int type);
    static CSpriteAlert* spriteAlertWithBackFile(const std::string& title, const std::string& text,
                                                 const std::string& boxPicture, int type);

    ~CSpriteAlert() override;

    void setSpriteAlertWithButtonType(int type);
    // A captioned button on "LayerCommon/bt_alert0.png" whose index value is the button count.
    void addSpriteAlertButton(const std::string& caption);
    void addSpriteAlertButton(CSpriteButton* button);
    void setSpriteAlertWithButtonName(size_t index, const std::string& caption, float size);
    CSpriteButton* getSpriteAlertButtonWithIndex(size_t index) const;
    CSpriteButton* getButtonIndex(size_t index) const { return getSpriteAlertButtonWithIndex(index); }
    size_t getButtonCount() const { return buttons_.size(); }
    void setSpriteAlertWithChildPos();

    void setShowAction();
    void show(uint8_t kind, bool animate);
    void setUpdateButtonSelector(UpdateHandler handler, float seconds);
    void ccButtonEventWithAlertButton(CSpriteButton* button);

    static void setAndroidCancel(bool on);
    static bool getAndroidCancel(bool set = false);
    static void postAndroidNotifyCancel();
    // The class-wide settings back to their start values.
    static void resetClassValues();

    uint32_t getClickedIndex() const override { return clickedIndex_; }
    uint8_t getKindValue() const override { return kindValue_; }
    void setKindValue(uint8_t kind) { kindValue_ = kind; }
    int getButtonType() const { return buttonType_; }
    eng::Node* getBox() const { return box_; }
    CSpriteImage* getTitleImage() const { return titleImage_; }
    CSpriteLabel* getTextLabel() const { return textLabel_; }
    eng::LayerColor* getVeil() const { return veil_; }

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch) override;

    CSpriteAlert() = default;

private:
    static CSpriteAlert* make(const std::string& title, const std::string& text,
                              const std::string& boxPicture, int type);
    bool initAlert(const std::string& title, const std::string& text, const std::string& boxPicture,
                   int type);
    void setTargetHandler(eng::Ref* target, SEL_AlertHandler handler);
    bool addBox(const std::string& picture);
    void addTexts(const std::string& title, const std::string& text);
    CSpriteButton* makeTypeButton(int which);
    void addOverlay(CSpriteButton* button, const char* picture);
    void stepTimer(float dt);
    void closeByBackKey();

    eng::LayerColor* veil_ = nullptr;  // children
    eng::Node* box_ = nullptr;
    CSpriteImage* titleImage_ = nullptr;
    CSpriteLabel* titleLabel_ = nullptr;
    CSpriteLabel* textLabel_ = nullptr;
    std::vector<eng::RefPtr<CSpriteButton>> buttons_;
    CSpriteAlertDelegate* delegate_ = nullptr;
    uint32_t clickedIndex_ = kNotClicked;
    int buttonType_ = SpriteAlert_None;
    uint8_t kindValue_ = 0;
    float remainingTime_ = 0;
    UpdateHandler updateHandler_;
    float textLineWidth_ = 0;  // the message's single-line width
};
