#include "ui/widgets/CSpriteLabel.h"

#include <cstdio>

#include "engine/base/ResetRegistry.h"
#include "engine/draw/FontMetrics.h"
#include "ui/widgets/LabelEllipsis.h"
#include "ui/widgets/ScoreText.h"

namespace {

const char* const kClockKey = "CSpriteLabel.clock";
const char* const kDotsKey = "CSpriteLabel.dots";
constexpr float kClockInterval = 1.0f / 60;
constexpr float kDotsInterval = 0.45f;
constexpr size_t kDotTextMax = 255;
constexpr float kShrinkStep = 0.1f;

struct LabelDefaults {
    std::string fontName = "Arial-BoldMT";
    float fontSize = 25;
};

LabelDefaults& defaults() {
    static LabelDefaults value;
    return value;
}

void rememberReset() {
    eng::ResetRegistry::add(&CSpriteLabel::defaultLabelConfig);
}

// At most `limit` bytes, never ending inside a character.
std::string cutToBytes(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void CSpriteLabel::setDefaultFontName(const std::string& name) {
    rememberReset();
    defaults().fontName = name;
}

void CSpriteLabel::setDefaultFontSize(float size) {
    rememberReset();
    defaults().fontSize = size;
}

void CSpriteLabel::defaultLabelConfig() {
    defaults() = LabelDefaults();
}
const std::string& CSpriteLabel::getDefaultFontName() {
    return defaults().fontName;
}
float CSpriteLabel::getDefaultFontSize() {
    return defaults().fontSize;
}

CSpriteLabel* CSpriteLabel::create() {
    return spriteLabelWithString("");
}

CSpriteLabel* CSpriteLabel::spriteLabelWithString(const std::string& text) {
    return spriteLabelWithString(text, defaults().fontName, defaults().fontSize);
}

CSpriteLabel* CSpriteLabel::spriteLabelWithString(const std::string& text, const std::string& font) {
    return spriteLabelWithString(text, font, defaults().fontSize);
}

CSpriteLabel* CSpriteLabel::spriteLabelWithString(const std::string& text, const std::string& font,
                                                  float size) {
    auto* label = new CSpriteLabel();
    if (!label->initWithString(text, font, size)) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->autorelease();
    return label;
}

CSpriteLabel* CSpriteLabel::spriteLabelWithTime(int hours, int minutes, float seconds, int showType,
                                                const std::string& font, float size) {
    CSpriteLabel* label = spriteLabelWithString("", font, size);
    if (!label) return nullptr;
    label->setTimeShowType(showType, TimeModel_Down);
    label->startCountDownTime(hours, minutes, seconds);
    label->showClock();
    return label;
}

CSpriteLabel* CSpriteLabel::spriteLabelWithDate(int year, int month, int day, const std::string& font,
                                                float size) {
    CSpriteLabel* label = spriteLabelWithString("", font, size);
    if (!label) return nullptr;
    label->setTimeShowType(6, TimeModel_Static);
    label->setTimeWithDate(year, month, day);
    return label;
}

CSpriteLabel* CSpriteLabel::spriteLabelWithCopy(CSpriteLabel* other) {
    if (!other) return nullptr;
    CSpriteLabel* label =
        spriteLabelWithString(other->getShownText(), other->getFontName(), other->getFontSize());
    if (!label) return nullptr;
    label->setTag(other->getTag());
    label->setPosition(other->getPosition());
    label->setColor(other->getColor());
    return label;
}

void CSpriteLabel::setString(const std::string& text) {
    setString(text, 50, Ellipsis_None);
}

void CSpriteLabel::setString(const std::string& text, int widthLimit, int mode) {
    rawText_ = text;
    LabelTTF::setString(text);
    ellipsisMode_ = mode;
    widthLimit_ = widthLimit;
    applyMode(text);
}

const std::string& CSpriteLabel::getString() const {
    return ellipsisMode_ == Ellipsis_Shown ? LabelTTF::getString() : rawText_;
}

void CSpriteLabel::setEllipsis(int widthLimit, int mode) {
    widthLimit_ = widthLimit;
    ellipsisMode_ = mode;
    applyMode(getShownText());
}

void CSpriteLabel::setScore(int64_t score, int decimals, int mode) {
    score_ = score;
    decimals_ = decimals;
    ellipsisMode_ = mode;
    applyMode(getShownText());
}

void CSpriteLabel::setLabelNumber(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    setString(buffer, 50, Ellipsis_None);
}

float CSpriteLabel::textWidth(const std::string& text) const {
    return eng::FontMetrics::getInstance().measure(getFontName(), getFontSize(), text).width;
}

float CSpriteLabel::dotsWidth() const {
    float width =
        eng::FontMetrics::getInstance().measure(defaults().fontName, defaults().fontSize, "...").width;
    return static_cast<float>(static_cast<int>(width));
}

void CSpriteLabel::applyMode(const std::string& text) {
    auto widthOf = [this](const std::string& part) { return textWidth(part); };
    float limit = static_cast<float>(widthLimit_);
    switch (ellipsisMode_) {
        case Ellipsis_Front:
            LabelTTF::setString(shortenFront(text, limit, dotsWidth(), widthOf));
            break;
        case Ellipsis_Middle:
            LabelTTF::setString(shortenMiddle(text, limit, dotsWidth(), widthOf));
            break;
        case Ellipsis_Back:
            LabelTTF::setString(shortenBack(text, limit, dotsWidth(), widthOf));
            break;
        case Ellipsis_Shrink:
            LabelTTF::setString(text);
            shrinkToLimit();
            break;
        case Ellipsis_Score:
        case Ellipsis_SignedScore:
            LabelTTF::setString(formatScoreText(score_, decimals_, ellipsisMode_ == Ellipsis_SignedScore));
            break;
        default:
            LabelTTF::setString(text);
            break;
    }
}

void CSpriteLabel::shrinkToLimit() {
    // Stops at the smallest step so an empty limit cannot loop for ever.
    while (textWidth(getShownText()) > static_cast<float>(widthLimit_) && getFontSize() > kShrinkStep)
        setFontSize(getFontSize() - kShrinkStep);
}

void CSpriteLabel::stopTimedUpdates() {
    unschedule(kClockKey);
    unschedule(kDotsKey);
}

void CSpriteLabel::setEllipsisAction(const std::string& text) {
    stopTimedUpdates();
    LabelTTF::setString(text);
    dotCount_ = 0;
    dotText_ = cutToBytes(getShownText(), kDotTextMax);
    schedule([this](float) { stepDots(); }, kDotsKey, kDotsInterval);
}

void CSpriteLabel::stepDots() {
    dotCount_ = dotCount_ > 2 ? 0 : dotCount_ + 1;
    std::string shown = dotText_;
    for (int i = 0; i < dotCount_; ++i) shown += " .";
    LabelTTF::setString(shown);
}

void CSpriteLabel::setTimeShowType(int showType, int direction) {
    showType_ = showType;
    direction_ = direction;
}

void CSpriteLabel::startCountDownTime(int hours, int minutes, float seconds) {
    time_ = ClockTime{hours, minutes, seconds};
    if (direction_ == TimeModel_Static) return;
    unschedule(kClockKey);
    schedule([this](float dt) { updateClock(dt); }, kClockKey, kClockInterval);
}

void CSpriteLabel::setTimeWithDate(int year, int month, int day) {
    date_ = ClockDate{year, month, day};
    showClock();
}

void CSpriteLabel::showClock() {
    LabelTTF::setString(formatClockText(showType_, time_, date_));
}

void CSpriteLabel::updateClock(float dt) {
    eng::RefPtr<CSpriteLabel> keepAlive(this);  // a handler may remove the label
    advanceClock(time_, direction_, dt);
    showClock();
    selector().callMoved(this);
    if (direction_ == TimeModel_Down && clockAtZero(time_)) {
        unschedule(kClockKey);
        selector().callEnded(this);
    }
}
