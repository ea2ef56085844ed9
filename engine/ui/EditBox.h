#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/input/TextInputDispatcher.h"
#include "engine/ui/Control.h"

namespace eng {

class EditBox;

enum class EditBoxInputMode { ANY = 0, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
enum class EditBoxInputFlag {
    PASSWORD = 0,
    SENSITIVE = 1,
    INITIAL_CAPS_WORD = 2,
    INITIAL_CAPS_SENTENCE = 3,
    INITIAL_CAPS_ALL_CHARACTERS = 4,
};
enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };

// Told about editing; every operation has an empty default.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

// A one-line text field over a nine-patch background. Text comes from the
// host's system keyboard (or a test) through the host operations below; a tap
// released on the box starts editing. The maximum length counts characters.
class EditBox : public Control, public TextInputDelegate {
public:
    static constexpr int kNoMaxLength = -1;

    // Null without a background.
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground,
                           Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setMaxLength(int maxLength);
    int getMaxLength() const { return maxLength_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Scale9Sprite* getBackground() const { return background_.get(); }
    // What the box shows: the text (one '*' per character for passwords) or the placeholder.
    std::string getDisplayedText() const;
    LabelTTF* getLabel() const { return label_.get(); }

    // Host side: the system keyboard opened, its text changed, return was
    // pressed (editing ends), or it closed.
    void openKeyboard();
    void hostTextChanged(const std::string& text);
    void hostReturn();
    void closeKeyboard();
    // Text the platform inserts while this box is being edited goes after its text.
    void insertText(const std::string& text) override;
    bool isEditing() const { return editing_; }

    static constexpr float kCaretWidth = 2;
    // While editing: the caret, a bar of the font colour and the font size's
    // height just after the typed text (at the start when none is typed).
    Rect getCaretRect() const;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;

private:
    std::string clipped(const std::string& text) const;
    void refreshLabel();

    std::string text_;
    std::string placeholder_;
    int maxLength_ = kNoMaxLength;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    EditBoxInputMode inputMode_ = EditBoxInputMode::SINGLE_LINE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    EditBoxDelegate* delegate_ = nullptr;
    RefPtr<Scale9Sprite> background_;
    RefPtr<LabelTTF> label_;
    bool editing_ = false;
};

}  // namespace eng
