#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// Session flags that the login scene and the lobby share, for the process.
class CSingClass {
public:
    static CSingClass* singleClass();
    static void destroyInstance();

    // Set at launch, cleared by the login scene once the lobby is reached: the
    // lobby may prompt the day's activity once per launch.
    bool dailyActivityPrompt = false;
    // The last logon went through the partner's account service.
    bool partnerLogin = false;
    std::string partnerAccountName;
    bool partnerTimerRunning = false;
    int vipLevel = 0;
    // Screen points the beginner's guide points at.
    std::vector<eng::Vec2> guidePoints;

private:
    CSingClass() = default;
};
