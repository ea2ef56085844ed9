#include "app/NativeEntry.h"

#include "app/JavaVm.h"
#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"

namespace {

struct EntryState {
    std::function<void()> starter;
    bool hasView = false;  // the director has been given its view (first surface seen)
};

EntryState& state() {
    static EntryState s;
    return s;
}

void resetEntryState() {
    state() = EntryState();
}

void registerReset() {
    static bool registered = false;
    if (!registered) eng::ResetRegistry::add(&resetEntryState);
    registered = true;
}

// The context was lost and re-created. Headless there is no GL state, shader or
// texture memory to rebuild; what is left is telling the engine's listeners.
void restoreLostContext() {
    eng::Log::write(eng::LogLevel::Info, kLogTag, "drawing surface re-created");
    eng::NotificationCenter::getInstance().postNotification(native_entry::kComeToForegroundEvent);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    setJavaVM(vm);
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_GameRenderer_nativeInit(JNIEnv*, jobject,
                                                                                  jint width, jint height) {
    native_entry::onSurfaceCreated(width, height);
}

namespace native_entry {

void setApplicationStarter(std::function<void()> starter) {
    registerReset();
    state().starter = std::move(starter);
}

void onSurfaceCreated(int width, int height) {
    registerReset();
    if (state().hasView) {
        restoreLostContext();
        return;
    }
    state().hasView = true;
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    if (state().starter) {
        state().starter();
    } else {
        eng::Log::error("surface created but no application is registered");
    }
    director->startAnimation();
}

}  // namespace native_entry
