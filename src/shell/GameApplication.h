#pragma once

#include "engine/platform/Application.h"

// The client's application: the launch wires every part of the client together
// and shows the login scene; moving to the background and back pauses and
// resumes the frame loop and the music and tells the session store.
class GameApplication : public eng::Application {
public:
    static constexpr float kDesignWidth = 1024;
    static constexpr float kDesignHeight = 640;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    void reportIncompleteProject();
};
