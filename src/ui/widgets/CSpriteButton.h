#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "engine/input/TouchDelegate.h"
#include "ui/widgets/CSpriteInterface.h"

namespace eng {
class Scale9Sprite;
class Texture2D;
}  // namespace eng
class CSpriteLabel;

// The system's button. It keeps its three state pictures as hidden sprites and
// copies the right one into itself; a press that starts on it still counts when
// released up to half its size outside it. Registered with the touch dispatcher
// while on screen, at its own priority (smaller is served first).
class CSpriteButton : public eng::Sprite, public eng::TargetedTouchDelegate, public CSpriteInterface {
public:
    static constexpr int kDefaultPriority = -128;
    enum Status { Normal = 0, Pressed = 1, Disabled = 2 };

    static CSpriteButton* spriteButton(int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithStatus1(const std::string& path, int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithStatus2(const std::string& path, int state,
                                                  int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithStatus3(const std::string& path, int state,
                                                  int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithFile(const std::string& path, int count,
                                               int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithFrameName(const std::string& name, int which,
                                                    int priority = kDefaultPriority);
    static CSpriteButton* spriteButtonWithLabel(const std::string& text, const std::string& font, float size,
                                                const std::string& scale9Path,
                                                int priority = kDefaultPriority);

    ~CSpriteButton() override;
    bool init() override;

    // Pictures of the states. The normal one is replaced; the pressed and
    // disabled ones are set only when the button has none yet.
    void setSpriteButtonWithFileStatus1(const std::string& path);
    void setSpriteButtonWithFileStatus2(const std::string& path, int state);
    void setSpriteButtonWithFileStatus3(const std::string& path, int state);
    // One picture holding `count` states side by side.
    void setSpriteButtonWithFileStatus(const std::string& path, int count);
    void setSpriteButtonWithTextureRect(eng::Texture2D* texture, const eng::Rect& rect, int state);
    void setSpriteButtonWithFrameName(const std::string& frameName, int which);
    void setSpriteButtonStatus(int state);
    int getSpriteButtonStatus() const { return status_; }

    // While held: the pressed picture when it differs from the normal one, else the select tint.
    void setSelect(bool selected);
    bool getSelect() const { return selected_; }
    void setEnable(bool enabled);
    bool getEnable() const { return enabled_; }

    void setColorNormal(const eng::Color3B& color);
    void setColorSelect(const eng::Color3B& color);
    void setColorDisable(const eng::Color3B& color);

    void setButtonLabel(const std::string& text, const std::string& font, float size);
    CSpriteLabel* getButtonLabel() const { return caption_; }
    void setScale9File(const std::string& path);
    eng::Scale9Sprite* getScale9Background() const { return background_; }
    void setScale9RelativeSize(const eng::Size& margin);
    void setContentSize(const eng::Size& size) override;

    void setToggleCutover(bool on);
    bool getToggleOn() const { return toggleOn_; }
    void setSpriteButtonWithToggleFile(const std::string& path, int count);
    CSpriteButton* getTogglePicture() const { return togglePicture_.get(); }

    void setTouchProiorty(int priority, bool swallow = true);
    int getTouchPriority() const { return touchPriority_; }
    bool getSwallowTouches() const { return swallowTouches_; }

    void setTouchBeganTarget(void* target, SpriteHandler handler);
    void setTouchMovedTarget(void* target, SpriteHandler handler);
    void setTouchEndedTarget(void* target, SpriteHandler handler);
    // Run after the ended handler while a target is set.
    void setExtraCallback(eng::ActionInstant* callback) { selector().extraCallback = callback; }

    eng::Sprite* getNormalPicture() const { return normalPicture_.get(); }
    eng::Sprite* getPressedPicture() const { return pressedPicture_.get(); }
    eng::Sprite* getDisabledPicture() const { return disabledPicture_.get(); }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;

    // The own rectangle and the one grown by half its size on every side.
    eng::Rect ownRect() const;
    eng::Rect driftRect() const;

    CSpriteButton() = default;

private:
    bool hasOwnPressedLook() const;
    void showPicture(eng::Sprite* picture);
    void applyTint(const eng::Color3B& color);
    void sizeToCaption();
    void centreChildren();
    bool shownOnScreen() const;
    eng::Vec2 touchPoint(eng::Touch* touch);
    static eng::Sprite* makePicture(const std::string& path);
    static eng::Sprite* makePicture(eng::Texture2D* texture, const eng::Rect& rect);
    void registerWithDispatcher();
    void unregisterFromDispatcher();

    eng::RefPtr<eng::Sprite> normalPicture_;
    eng::RefPtr<eng::Sprite> pressedPicture_;
    eng::RefPtr<eng::Sprite> disabledPicture_;
    eng::RefPtr<CSpriteButton> togglePicture_;
    CSpriteLabel* caption_ = nullptr;          // child
    eng::Scale9Sprite* background_ = nullptr;  // child
    eng::Size captionMargin_{40, 20};
    int status_ = Normal;
    bool toggleOn_ = false;
    eng::Color3B selectColor_{166, 166, 166};
    eng::Color3B normalColor_{255, 255, 255};
    eng::Color3B disableColor_{166, 166, 166};
    std::string captionText_;
    std::string captionFont_;
    float captionSize_ = 0;
    int touchPriority_ = kDefaultPriority;
    bool swallowTouches_ = true;
    bool selected_ = false;
    bool enabled_ = true;
    bool registered_ = false;
};
