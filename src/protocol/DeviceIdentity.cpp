/*
 * Answers machine-id requests from a replaceable function, falling back to the device bridge while
 * that function is empty.
 */
#include "protocol/DeviceIdentity.h"

#include "app/CAndroidClass.h"
#include "engine/base/ResetRegistry.h"

namespace {

CDeviceIdentity::Source& source() {
    static CDeviceIdentity::Source installed;
    return installed;
}

void resetSource() {
    source() = nullptr;
}

}  // namespace

void CDeviceIdentity::setMachineIdSource(Source newSource) {
    source() = std::move(newSource);
    // Registered after the install, so a registry run empties the slot again.
    eng::ResetRegistry::add(&resetSource);
}

std::string CDeviceIdentity::getMachineID() {
    return source() ? source()() : CAndroidClass::getMachineID();
}
