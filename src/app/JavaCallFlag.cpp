#include "app/JavaCallFlag.h"

#include "engine/base/ResetRegistry.h"

namespace {

bool javaCallFlag = false;

void resetJavaCall() {
    javaCallFlag = false;
}

}  // namespace

bool isJavaCall() {
    return javaCallFlag;
}

void setJavaCall(bool javaCall) {
    eng::ResetRegistry::add(&resetJavaCall);
    javaCallFlag = javaCall;
}
