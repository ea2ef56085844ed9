#pragma once

#include <functional>
#include <string>

// The device identity that requests read at the time of sending. The device
// bridge installs its source; without one the bridge's own fallback is used.
class CDeviceIdentity {
public:
    using Source = std::function<std::string()>;

    static void setMachineIdSource(Source source);
    // UTF-8 machine identifier; "apwbf-932" when no source is installed.
    static std::string getMachineID();
};
