#pragma once

#include <cstdint>
#include <string>

#include "engine/draw/LabelTTF.h"
#include "ui/widgets/CSpriteInterface.h"
#include "ui/widgets/ClockText.h"

// How a label fits or formats its text.
enum Ellipsis_Model : int {
    Ellipsis_None = 0,
    Ellipsis_Shown = 1,  // also makes getString return the shown text
    Ellipsis_Front = 2,
    Ellipsis_Middle = 3,
    Ellipsis_Back = 4,
    Ellipsis_Shrink = 5,
    Ellipsis_Score = 6,
    Ellipsis_SignedScore = 7,
};

// The system's text label: shortens its text to a width with "...", shows
// 64-bit scores in units of 万 and 亿, counts time up or down every frame, and
// shows waiting dots.
class CSpriteLabel : public eng::LabelTTF, public CSpriteInterface {
public:
    static CSpriteLabel* create();
    static CSpriteLabel* spriteLabel() { return create(); }
    static CSpriteLabel* spriteLabelWithString(const std::string& text);
    static CSpriteLabel* spriteLabelWithString(const std::string& text, const std::string& font);
    static CSpriteLabel* spriteLabelWithString(const std::string& text, const std::string& font, float size);
    // A count-down clock, started at once.
    static CSpriteLabel* spriteLabelWithTime(int hours, int minutes, float seconds, int showType,
                                             const std::string& font, float size);
    static CSpriteLabel* spriteLabelWithDate(int year, int month, int day, const std::string& font,
                                             float size);
    // Same font size, font name, text, tag, position and colour.
    static CSpriteLabel* spriteLabelWithCopy(CSpriteLabel* label);

    // Class-wide defaults: "Arial-BoldMT" at 25 until changed.
    static void setDefaultFontName(const std::string& name);
    static void setDefaultFontSize(float size);
    static void defaultLabelConfig();
    static const std::string& getDefaultFontName();
    static float getDefaultFontSize();

    // The text with width limit 50 and no shortening.
    void setString(const std::string& text) override;
    void setString(const std::string& text, int widthLimit, int mode);
    // The shown text in mode 1, else the text last given.
    const std::string& getString() const override;
    const std::string& getShownText() const { return LabelTTF::getString(); }
    void setEllipsis(int widthLimit, int mode);
    void setScore(int64_t score, int decimals, int mode);
    void setLabelNumber(int64_t value);

    // Stops every timed update and cycles " ." pairs after the text every 0.45 s.
    void setEllipsisAction(const std::string& text);

    void setTimeShowType(int showType, int direction);
    // Stores the time and, unless the direction is static, (re)starts the per-frame count.
    void startCountDownTime(int hours, int minutes, float seconds);
    void setTimeWithDate(int year, int month, int day);
    // One step of the clock: advance, show, tick the moved handler, end a finished count-down.
    void updateClock(float dt);

    int getEllipsisMode() const { return ellipsisMode_; }
    int getWidthLimit() const { return widthLimit_; }
    int64_t getScore() const { return score_; }
    const ClockTime& getClockTime() const { return time_; }
    int getDirection() const { return direction_; }
    int getDotCount() const { return dotCount_; }

    CSpriteLabel() = default;

private:
    void applyMode(const std::string& text);
    void shrinkToLimit();
    void showClock();
    void stepDots();
    void stopTimedUpdates();
    float textWidth(const std::string& text) const;
    float dotsWidth() const;

    std::string rawText_;
    int ellipsisMode_ = Ellipsis_None;
    int widthLimit_ = 50;
    int64_t score_ = 0;
    int decimals_ = 0;
    int showType_ = 0;
    int direction_ = TimeModel_Static;
    ClockTime time_;
    ClockDate date_;
    int dotCount_ = 0;
    std::string dotText_;
};
