#include "shell/NativeEntry.h"

#include <memory>

#include "app/JavaVm.h"
#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/NotificationCenter.h"
#include "shell/GameApplication.h"
#include "shell/JavaCallExports.h"

namespace {

// The one application, created by the first surface and kept for the process.
std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> instance;
    return instance;
}

void resetApplication() {
    application().reset();
}

// The context was lost and re-created: every texture uploads its kept pixels
// again at its next draw, and the engine's listeners are told.
void restoreLostContext() {
    eng::Log::write(eng::LogLevel::Info, kLogTag, "drawing surface re-created");
    eng::TextureCache::getInstance().reloadAllTextures();
    eng::NotificationCenter::getInstance().postNotification(native_entry::kComeToForegroundEvent);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    setJavaVM(vm);
    registerJavaCallNatives(vm);
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_GameRenderer_nativeInit(JNIEnv*, jobject,
                                                                                  jint width, jint height) {
    native_entry::onSurfaceCreated(width, height);
}

namespace native_entry {

void onSurfaceCreated(int width, int height) {
    if (application()) {
        restoreLostContext();
        return;
    }
    eng::ResetRegistry::add(&resetApplication);
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    application() = std::make_unique<GameApplication>();
    application()->run();
    director->startAnimation();
}

}  // namespace native_entry
