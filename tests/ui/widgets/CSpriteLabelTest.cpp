#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/draw/FontMetrics.h"
#include "ui/widgets/CSpriteLabel.h"
#include "ui/widgets/ScoreText.h"

namespace {

class LabelTest : public uitest::UiTest {
protected:
    CSpriteLabel* addLabel() {
        CSpriteLabel* label = CSpriteLabel::spriteLabelWithString("");
        scene()->addChild(label);
        return label;
    }
};

TEST(ScoreText, UnitsAndSigns) {
    struct {
        int64_t score;
        int decimals;
        bool withSign;
        const char* text;
    } cases[] = {
        {123456789, 2, false, "1.23亿"},
        {56789, 0, false, "5万"},
        {9999, 0, false, "9999"},
        {-123, 0, false, "-123"},
        {-56789, 1, false, "5.7万"},
        {56789, 1, true, "+5.7万"},
        {-123, 0, true, "-123"},
        {-56789, 1, true, "-5.7万"},
        {0, 0, true, "+0"},
        {123456789, 7, false, "1.2346亿"},
        {INT64_MIN, 0, false, "92233719808亿"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatScoreText(c.score, c.decimals, c.withSign), c.text) << c.score;
}

TEST_F(LabelTest, ScoreModesFormatTheScoreAndGetStringKeepsTheText) {
    CSpriteLabel* label = addLabel();
    label->setString("raw", 50, Ellipsis_None);
    label->setScore(123456789, 2, Ellipsis_Score);
    EXPECT_EQ(label->getShownText(), "1.23亿");
    EXPECT_EQ(label->getString(), "raw");
    label->setScore(56789, 1, Ellipsis_SignedScore);
    EXPECT_EQ(label->getShownText(), "+5.7万");
    label->setEllipsis(50, Ellipsis_Shown);
    EXPECT_EQ(label->getString(), label->getShownText());
}

TEST_F(LabelTest, BackShorteningNeverExceedsTheLimit) {
    CSpriteLabel* label = addLabel();
    const std::string texts[] = {"The quick brown fox jumps over the lazy dog",
                                 "欢迎您来到游戏大厅和朋友一起玩吧", "mixed 混合 text 文本 here"};
    for (const std::string& text : texts) {
        label->setString(text, 100, Ellipsis_Back);
        const std::string& shown = label->getShownText();
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << text;
        EXPECT_LE(label->getContentSize().width, 100) << shown;
        EXPECT_EQ(label->getString(), text);
    }
    label->setString("fits", 100, Ellipsis_Back);
    EXPECT_EQ(label->getShownText(), "fits");
}

TEST_F(LabelTest, FrontAndMiddleShorteningPutTheDotsThere) {
    CSpriteLabel* label = addLabel();
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    label->setString(text, 120, Ellipsis_Front);
    EXPECT_EQ(label->getShownText().substr(0, 3), "...");
    EXPECT_EQ(label->getShownText().back(), '9');
    EXPECT_LE(label->getContentSize().width, 120);
    label->setString(text, 120, Ellipsis_Middle);
    const std::string& middle = label->getShownText();
    EXPECT_EQ(middle.front(), 'a');
    EXPECT_EQ(middle.back(), '9');
    EXPECT_NE(middle.find("..."), std::string::npos);
    EXPECT_LE(label->getContentSize().width, 120);
}

TEST_F(LabelTest, CountDownReachesZeroOnceAndStops) {
    CSpriteLabel* label = addLabel();
    int ticks = 0, ends = 0, endFrame = 0;
    label->selector().setSelectorMoved(this, [&](eng::Node*) { ++ticks; });
    label->selector().setSelectorEnded(this, [&](eng::Node*) {
        ++ends;
        endFrame = ticks;
    });
    label->setTimeShowType(3, TimeModel_Down);
    label->startCountDownTime(0, 0, 1.0f);
    for (int frame = 0; frame < 180; ++frame) eng::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endFrame, 59);
    EXPECT_LE(endFrame, 62);
    EXPECT_EQ(ticks, endFrame);  // no update after the end
    EXPECT_EQ(label->getShownText(), "00:00");
}

TEST_F(LabelTest, CountUpWrapsPastTheLastHour) {
    CSpriteLabel* label = addLabel();
    label->setTimeShowType(1, TimeModel_Up);
    label->startCountDownTime(23, 59, 59.99f);
    label->updateClock(1.0f / 60);
    EXPECT_EQ(label->getShownText(), "00:00:00");
    EXPECT_EQ(label->getClockTime().hours, 0);
}

TEST_F(LabelTest, ClockShowTypes) {
    struct {
        int showType;
        ClockTime time;
        const char* text;
    } cases[] = {{1, {1, 2, 3.5f}, "01:02:03"},  {2, {12, 34, 0}, "12:34"},
                 {3, {0, 5, 7.9f}, "05:07"},     {5, {0, 5, 7.25f}, "05:07:25"},
                 {7, {2, 5, 7.25f}, "02:05:07"}, {7, {0, 5, 7.25f}, "05:07:25"},
                 {9, {0, 5, 7.25f}, "07"}};
    for (const auto& c : cases) EXPECT_EQ(formatClockText(c.showType, c.time, {}), c.text) << c.showType;
    EXPECT_EQ(formatClockText(6, {}, ClockDate{2024, 3, 9}), "2024-03-09");
    EXPECT_EQ(formatClockText(6, {}, ClockDate{0, 12, 1}), "12-01");
}

TEST_F(LabelTest, WaitingDotsCycleEveryInterval) {
    CSpriteLabel* label = addLabel();
    label->setTimeShowType(1, TimeModel_Up);
    label->startCountDownTime(0, 0, 0);
    label->setEllipsisAction("Wait");
    EXPECT_EQ(label->getShownText(), "Wait");
    const char* expected[] = {"Wait .", "Wait . .", "Wait . . .", "Wait", "Wait ."};
    for (const char* text : expected) {
        eng::Director::getInstance()->step(0.2f);
        eng::Director::getInstance()->step(0.25f);
        EXPECT_EQ(label->getShownText(), text);
    }
}

}  // namespace
