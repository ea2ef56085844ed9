/*
 * Checks how a number is cut into digit sprites from a picture strip and laid out side by side.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "ui/CSpriteImage.h"

namespace {

class ImageTest : public uitest::UiTest {};

TEST_F(ImageTest, DigitPicturesLayOutOneCellPerDigit) {
    CSpriteImage* number = CSpriteImage::spriteImageWithScoreFile("digits.png", 907, 10, 0, 255, 2);
    ASSERT_NE(number, nullptr);
    const auto& digits = number->getDigitSprites();
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(number->getCellWidth(), 10);
    // The texture offset is digit times cell width: 9 starts at 90, 0 at 0.
    EXPECT_EQ(digits[0]->getTextureRect(), eng::Rect(90, 0, 10, 14));
    EXPECT_EQ(digits[1]->getTextureRect(), eng::Rect(0, 0, 10, 14));
    EXPECT_EQ(digits[2]->getPosition(), eng::Vec2(2.5f * 10 + 2 * 2, 7));
    // The gap follows the last digit too: 3 * (10 + 2) = 36.
    EXPECT_EQ(number->getContentSize(), eng::Size(36, 14));
    number->setScore(-45);
    EXPECT_EQ(number->getDigitSprites().size(), 2u);
}

}  // namespace
