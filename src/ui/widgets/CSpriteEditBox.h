#pragma once

#include <string>

#include "engine/ui/EditBox.h"
#include "ui/widgets/CSpriteInterface.h"

namespace eng {
class Scale9Sprite;
}

// The system's edit box: its own delegate, reporting editing began, text
// changed and editing ended to the began, moved and ended handlers of its
// callback block. Touch priority -128 from construction.
class CSpriteEditBox : public eng::EditBox, public eng::EditBoxDelegate, public CSpriteInterface {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr int kDefaultMaxLength = 20;

    // Empty, not yet given a background.
    static CSpriteEditBox* spriteEditBox();
    static CSpriteEditBox* spriteEditBox(eng::Scale9Sprite* background, const eng::Size& size,
                                         const std::string& placeholder);
    // A height of 0 takes the picture's height.
    static CSpriteEditBox* spriteEditBox(const std::string& backgroundPath, const eng::Size& size,
                                         const std::string& placeholder);

    bool init() override;
    // Initialises with a nine-patch of the picture at that size, return key "done".
    void setSpriteEditBox(const std::string& backgroundPath, const eng::Size& size,
                          const std::string& placeholder);
    void setSpriteEditContentSize(const eng::Size& size);
    size_t getTextLength() const { return getText().size(); }
    // Password or plain (sensitive) input.
    void setPasswordInput(bool password);

    // Safe before the box has its background and caption.
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);

    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::EditBox*) override {}

    CSpriteEditBox() = default;

private:
    bool initWithBackground(eng::Scale9Sprite* background, const eng::Size& size);
};
