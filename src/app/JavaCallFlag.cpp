/*
 * Keeps the flag in a file-local variable that the reset registry can set back.
 */
#include "app/JavaCallFlag.h"

#include "engine/base/ResetRegistry.h"

namespace {

bool javaCall = false;

void resetJavaCall() {
    javaCall = false;
}

}  // namespace

bool isJavaCall() {
    return javaCall;
}

void setJavaCall(bool value) {
    eng::ResetRegistry::add(&resetJavaCall);
    javaCall = value;
}
