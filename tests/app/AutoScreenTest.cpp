/*
 * Fits a 1024 x 640 design scene to several screen shapes and reads the result back from the
 * static members of CAutoScreen and from the director. The frame size has to be set before
 * SetSceneResolute, because the kept axis, the scene size and the scale all follow from it.
 */
#include <gtest/gtest.h>

#include "app/AutoScreen.h"
#include "engine/director/Director.h"
#include "support/EngineTest.h"

namespace {

class AutoScreenTest : public fishtest::EngineTest {};

TEST_F(AutoScreenTest, TheShorterRelativeAxisIsKeptAndTheOtherGrows) {
    struct Case {
        eng::Size frame;
        bool keepWidth;
        eng::Size scene;
        float scale;
    } cases[] = {
        {{1920, 1080}, false, {1137.7778f, 640}, 1.1111111f},  // 16:9
        {{1024, 768}, true, {1024, 768}, 1.2f},                // 4:3
        {{2048, 1536}, true, {1024, 768}, 1.2f},               // 4:3 at another density
        {{1280, 800}, false, {1024, 640}, 1.0f},               // exactly 16:10: sx == sy
        {{2400, 1080}, false, {1422.2222f, 640}, 1.3888889f},  // 20:9
    };
    for (const Case& c : cases) {
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(c.frame);
        // Starts from a factor other than 1, so the check below proves that the fit sets it.
        director->setContentScaleFactor(2.0f);
        CAutoScreen::SetSceneResolute(1024, 640);
        EXPECT_EQ(CAutoScreen::sceneResolute, eng::Size(1024, 640));
        EXPECT_EQ(CAutoScreen::m_bKeepResoulteWidth, c.keepWidth) << c.frame.width;
        EXPECT_TRUE(CAutoScreen::sceneSize.equals(c.scene, 1e-3f))
            << CAutoScreen::sceneSize.width << " x " << CAutoScreen::sceneSize.height;
        EXPECT_NEAR(CAutoScreen::sceneScale, c.scale, 1e-5f);
        EXPECT_TRUE(director->getWinSize().equals(c.scene, 1e-3f));
        EXPECT_EQ(director->getResolutionPolicy(), eng::ResolutionPolicy::NoBorder);
        EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
    }
    fishtest::resetProcess();  // a fit is process state: the reset forgets it
    EXPECT_EQ(CAutoScreen::sceneSize, eng::Size());
    EXPECT_EQ(CAutoScreen::sceneResolute, eng::Size());
    EXPECT_FALSE(CAutoScreen::m_bKeepResoulteWidth);
    EXPECT_EQ(CAutoScreen::sceneScale, 1.0f);
}

}  // namespace
