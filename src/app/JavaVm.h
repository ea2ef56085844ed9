#pragma once

#include <jni.h>

// The Java virtual machine the library was loaded into; every call into Java
// attaches through it. Null until JNI_OnLoad has run.
JavaVM* getJavaVM();
void setJavaVM(JavaVM* vm);
