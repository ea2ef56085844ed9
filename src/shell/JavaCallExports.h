#pragma once

#include <jni.h>

// The native functions of com.norvo.vlake.bd.javaCallC. The Java side may call
// them from any of its threads: each hands its work to the main thread's task
// queue and touches nothing else.
extern "C" {
JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_exitLobby(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_exitGame(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_loginToModeScene360(JNIEnv* env, jclass type,
                                                                             jstring text);
}

// Binds the three functions to the Java class when it can be found (so a JVM
// that did not load this library by name still reaches them). Any Java
// exception of the lookup is cleared.
void registerJavaCallNatives(JavaVM* vm);

// The queue the functions post to: the main thread's, taken at launch.
void captureMainThreadQueueForJava();
