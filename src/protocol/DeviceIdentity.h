#pragma once

#include <functional>
#include <string>

// The device identity that requests read at the time of sending: the device bridge's,
// unless a source is installed in its place (tests).
class CDeviceIdentity {
public:
    using Source = std::function<std::string()>;

    static void setMachineIdSource(Source source);
    // UTF-8 machine identifier: the installed source's, else CAndroidClass::getMachineID()
    // ("apwbf-932" without a Java activity).
    static std::string getMachineID();
};
