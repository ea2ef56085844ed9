#include <gtest/gtest.h>

#include "../UiTest.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "ui/widgets/CSpriteImage.h"

namespace {

class ImageTest : public uitest::UiTest {};

TEST_F(ImageTest, DigitPicturesLayOutOneCellPerDigit) {
    CSpriteImage* number = CSpriteImage::spriteImageWithScoreFile("digits.png", 907, 10, 0, 255, 2);
    ASSERT_NE(number, nullptr);
    const auto& digits = number->getDigitSprites();
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(number->getCellWidth(), 10);
    EXPECT_EQ(digits[0]->getTextureRect(), eng::Rect(90, 0, 10, 14));
    EXPECT_EQ(digits[1]->getTextureRect(), eng::Rect(0, 0, 10, 14));
    EXPECT_EQ(digits[2]->getPosition(), eng::Vec2(2.5f * 10 + 2 * 2, 7));
    EXPECT_EQ(number->getContentSize(), eng::Size(36, 14));
    number->setScore(-45);
    EXPECT_EQ(number->getDigitSprites().size(), 2u);
}

TEST_F(ImageTest, ADigitSheetFrameComesBeforeTheFileOfThatName) {
    eng::Texture2D* sheet = eng::TextureCache::getInstance().addImage("digits.png");
    ASSERT_NE(sheet, nullptr);
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::createWithTexture(sheet, eng::Rect(0, 7, 50, 7)), "digits.png");
    CSpriteImage* number = CSpriteImage::spriteImageWithScoreFile("digits.png", 93, 10, 0, 255, 0);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getCellWidth(), 5);
    EXPECT_EQ(number->getCellHeight(), 7);
    EXPECT_EQ(number->getDigitSprites()[1]->getTextureRect(), eng::Rect(15, 7, 5, 7));
}

}  // namespace
