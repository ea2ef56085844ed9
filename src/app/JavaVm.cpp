/*
 * Holds the pointer in an atomic, so any thread may read it.
 */
#include "app/JavaVm.h"

#include <atomic>

namespace {

std::atomic<JavaVM*> javaVm{nullptr};

}  // namespace

JavaVM* getJavaVM() {
    return javaVm.load();
}

void setJavaVM(JavaVM* vm) {
    javaVm.store(vm);
}
