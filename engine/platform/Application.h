#pragma once

namespace eng {

// The application the engine drives: told once when launching is done and on
// every move to the background and back. One instance at a time; the platform
// entry creates it, run() calls the launch.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live instance, or null.
    static Application* getInstance();

    // Returns false when the application could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The launch; the frame loop itself is the platform's (it steps the director).
    bool run() { return applicationDidFinishLaunching(); }
};

}  // namespace eng
