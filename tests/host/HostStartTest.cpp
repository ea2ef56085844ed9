/*
 * Starts the client inside the test process, with a real headless GL context and renderer, and
 * checks what the surface-creation entry does on its first and on a later call. The first call,
 * made through the host, must launch the application and show the login screen. The second must
 * keep the same scene and only send the foreground event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/gles/GlesRenderer.h"
#include "host/core/Host.h"
#include "host/gl/HeadlessContext.h"
#include "shell/NativeEntry.h"
#include "support/EngineTest.h"

namespace {

// The host starts the client as the phone does: through the surface-creation entry.
class HostStartTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        std::string error;
        // The context comes first because creating the renderer needs a current GL context.
        context_ = fishhost::HeadlessContext::create(320, 180, &error);
        ASSERT_NE(context_, nullptr) << "no headless EGL context: " << error;
        renderer_ = eng::gles::GlesRenderer::create(&error);
        ASSERT_NE(renderer_, nullptr) << error;
    }
    void TearDown() override {
        // The director must let go of the renderer while the fixture still owns it.
        eng::Director::getInstance()->setRenderer(nullptr);
        fishtest::EngineTest::TearDown();
    }

    // Members are destroyed in reverse order, so the renderer goes before the context it draws
    // with.
    std::unique_ptr<fishhost::HeadlessContext> context_;
    std::unique_ptr<eng::gles::GlesRenderer> renderer_;
};

TEST_F(HostStartTest, TheSurfaceEntryLaunchesTheApplicationOnceAndALaterSurfaceBringsItToTheForeground) {
    int foregrounds = 0;
    // Registered before the start, so the zero checked after the launch shows that launching sends
    // no foreground event.
    eng::NotificationCenter::getInstance().addObserver(
        this, [&](eng::Ref*) { ++foregrounds; }, native_entry::kComeToForegroundEvent);
    fishhost::Options options;
    {
        fishhost::Host host(options, *renderer_, {});
        host.start(320, 180);
        eng::Director* director = eng::Director::getInstance();
        EXPECT_EQ(director->getFrameSize(), eng::Size(320, 180));
        EXPECT_TRUE(director->isAnimating());
        eng::Scene* started = director->getRunningScene();
        ASSERT_NE(started, nullptr);
        EXPECT_TRUE(host.findNode("bt_visitor").has_value());  // the login screen
        EXPECT_EQ(foregrounds, 0);

        // The context re-created: the same application comes back, told so.
        native_entry::onSurfaceCreated(320, 180);
        EXPECT_EQ(foregrounds, 1);
        EXPECT_EQ(director->getRunningScene(), started);
        EXPECT_TRUE(host.frame(1.0f / 60));
    }
    // The observer refers to a local counter, so it has to go before the test returns.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

}  // namespace
