#pragma once

#include <jni.h>

// The native functions the Java side calls: JNI_OnLoad when the library is
// loaded, and the renderer's entry when a drawing surface has been created.
extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_GameRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                       jint width, jint height);
}

namespace native_entry {

// Posted on the notification centre when the drawing surface came back after its
// context was lost.
inline constexpr const char* kComeToForegroundEvent = "eng.ComeToForeground";

// The renderer entry itself, for hosts that do not go through Java: the first
// surface sets the frame size, creates the one application and launches it.
void onSurfaceCreated(int width, int height);

}  // namespace native_entry
