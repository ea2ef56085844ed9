/*
 * Drives the native entry points as the Java side would: library load first, then surface
 * creation. The first surface sets the frame size and launches the application through the
 * registered starter; a later one only posts the foreground event.
 */
#include <gtest/gtest.h>

#include "app/JavaVm.h"
#include "app/NativeEntry.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "support/EngineTest.h"

namespace {

class NativeEntryTest : public fishtest::EngineTest {};

TEST_F(NativeEntryTest, LoadStoresTheVirtualMachineAndAsksForJni14) {
    alignas(JavaVM) unsigned char storage[sizeof(JavaVM)] = {};
    auto* vm = reinterpret_cast<JavaVM*>(storage);  // never called through
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), 0x00010004);
    EXPECT_EQ(getJavaVM(), vm);
    // The stored pointer refers to this test's stack storage and would dangle after the return.
    setJavaVM(nullptr);
}

TEST_F(NativeEntryTest, FirstSurfaceStartsTheApplicationLaterOnesRestoreTheContext) {
    int starts = 0, foregrounds = 0;
    eng::Size frameAtStart;
    // The starter has to be registered before the first surface arrives, as that call runs it.
    native_entry::setApplicationStarter([&] {
        ++starts;
        frameAtStart = eng::Director::getInstance()->getFrameSize();
    });
    eng::NotificationCenter::getInstance().addObserver(
        this, [&](eng::Ref*) { ++foregrounds; }, native_entry::kComeToForegroundEvent);

    Java_com_norvo_vlake_bd_GameRenderer_nativeInit(nullptr, nullptr, 1920, 1080);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(frameAtStart, eng::Size(1920, 1080));  // the frame is set before the launch
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_EQ(foregrounds, 0);

    // The different size shows that a later surface doesn't change the frame.
    native_entry::onSurfaceCreated(800, 480);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(eng::Director::getInstance()->getFrameSize(), eng::Size(1920, 1080));
}

}  // namespace
