#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Options.h"
#include "host/core/ScreenLog.h"
#include "host/core/Script.h"

namespace eng::gles {
class GlesRenderer;
}

namespace fishhost {

// One run of the engine, window or headless alike: each frame plays the script's lines
// that are due, steps the director, draws through the renderer and writes the screenshots
// asked for. Inputs arrive in design-canvas points (script) or frame pixels (mouse).
class Host : public ScriptTarget {
public:
    Host(const Options& options, eng::gles::GlesRenderer& renderer, std::vector<ScriptLine> script);
    ~Host() override;

    // Creates the surface through the native entry, as the phone does: the frame size
    // is set and the client's application launches and shows its first scene.
    void start(int frameWidth, int frameHeight);
    // One frame of dt seconds; false when the run must stop on an error (see error()).
    bool frame(float dt);
    int getFrameNumber() const { return frame_; }
    bool isScriptFinished() const { return script_.isFinished(); }
    const std::string& error() const { return error_; }

    void resize(int frameWidth, int frameHeight);
    // A mouse touch at a frame pixel, origin at the top left.
    void mouse(Touch phase, float x, float y);
    // F12: a screenshot into the data folder.
    void screenshotToDataFolder();

    // ScriptTarget
    void touch(Touch phase, eng::Vec2 canvasPoint) override;
    void back() override;
    void background() override;
    void foreground() override;
    void screenshot(const std::string& file) override;
    std::optional<eng::Vec2> findNode(const std::string& name) override;
    void memory(const std::string& label) override { memoryLabels_.push_back(label); }
    void quit() override { quitAsked_ = true; }
    // --log-screens: the line, with the times, so a transition is measured from its input.
    void lineDone(const ScriptLine& line) override;
    // A script's quit line ran: the run ends after this frame.
    bool isQuitAsked() const { return quitAsked_; }

private:
    void queueScheduledShots();
    bool writeShots();
    // --log-screens: a line when what is shown changed with this frame, and one when the
    // frame (begun then) was slow.
    void logScreen(std::chrono::steady_clock::time_point begun);
    void logMemory();

    const Options& options_;
    eng::gles::GlesRenderer& renderer_;
    ScriptPlayer script_;
    std::vector<std::string> shots_;         // to write after this frame is drawn
    std::vector<std::string> memoryLabels_;  // to log after this frame is drawn
    bool inBackground_ = false;
    bool quitAsked_ = false;
    int frame_ = 0;
    double playSeconds_ = 0;  // the frame steps added up
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::optional<ScreenState> shown_;
    std::string error_;
};

// The writable folder the host uses: --data, else fishgame/ under $XDG_DATA_HOME or ~/.local/share.
std::string dataFolder(const Options& options);

}  // namespace fishhost
