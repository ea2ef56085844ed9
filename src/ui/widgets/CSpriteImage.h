#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "ui/widgets/CSpriteInterface.h"

// The system's image widget; it can also show a number as digit pictures cut
// from one picture of equal cells side by side.
class CSpriteImage : public eng::Sprite, public CSpriteInterface {
public:
    static constexpr uint16_t kNoPrefixCell = 255;

    static CSpriteImage* create();
    static CSpriteImage* spriteImage() { return create(); }
    static CSpriteImage* spriteImageWithFile(const std::string& path);
    static CSpriteImage* spriteImageWithFile(const std::string& path, const eng::Rect& rect);
    static CSpriteImage* spriteImageWithFrameName(const std::string& name);
    static CSpriteImage* spriteImageWithSpriteFrame(eng::SpriteFrame* frame);
    static CSpriteImage* spriteImageWithTexture(eng::Texture2D* texture);
    static CSpriteImage* spriteImageWithTexture(eng::Texture2D* texture, const eng::Rect& rect);
    static CSpriteImage* spriteImageWithScoreFile(const std::string& picture, int64_t score,
                                                  uint16_t cellCount, uint16_t firstDigitCell,
                                                  uint16_t prefixCell, float spacing);

    bool init() override;

    // The picture of that name (a file, else a sprite frame); nothing changes when neither exists.
    void setSpriteImageWithFile(const std::string& path);
    void setSpriteImageWithFile(const std::string& path, const eng::Rect& rect);
    void setSpriteImageWithTexture(eng::Texture2D* texture);
    void setSpriteImageWithTexture(eng::Texture2D* texture, const eng::Rect& rect);

    // Shows the score as one digit child per decimal digit (after the prefix cell, if any).
    void setScore(int64_t score);
    void setScoreFadeOut(float duration);
    void setScoreColor(const eng::Color3B& color);
    const std::vector<eng::Sprite*>& getDigitSprites() const { return digits_; }
    float getCellWidth() const { return cellWidth_; }
    float getCellHeight() const { return cellHeight_; }

    CSpriteImage() = default;

private:
    bool setDigitPicture(const std::string& picture, uint16_t cellCount);
    eng::Sprite* addCell(int cell, float x);
    void clearDigits();

    eng::RefPtr<eng::Texture2D> digitTexture_;
    eng::Rect digitArea_;
    float spacing_ = 0;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    uint16_t cellCount_ = 0;
    uint16_t firstDigitCell_ = 0;
    uint16_t prefixCell_ = kNoPrefixCell;
    std::vector<eng::Sprite*> digits_;  // children
};
