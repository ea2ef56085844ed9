#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace fishhost {

// One line of a host script: "FRAME COMMAND ARGS", e.g. "30 down 100 200".
struct ScriptLine {
    enum class Kind { Down, Move, Up, Back, Background, Foreground, Screenshot, Tap, WaitFor, Memory, Quit };
    int lineNumber = 0;
    int frame = 0;
    Kind kind = Kind::Back;
    eng::Vec2 point;       // down, move, up: design-canvas points
    std::string argument;  // screenshot: file; tap, wait-for: node name; memory: label
    int frames = 0;        // wait-for: how long to wait
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::string error;  // "line N: ..." when a line does not parse
};

// Blank lines and lines starting with '#' are skipped. Frames never go back.
ParsedScript parseScript(const std::string& text);

// What a script acts on (the host, or a test's fake).
class ScriptTarget {
public:
    enum class Touch { Down, Move, Up };
    virtual ~ScriptTarget() = default;
    virtual void touch(Touch phase, eng::Vec2 canvasPoint) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // Taken after this frame is drawn.
    virtual void screenshot(const std::string& file) = 0;
    // The world centre of a visible node of this name in the running scene.
    virtual std::optional<eng::Vec2> findNode(const std::string& name) = 0;
    // Resident memory and texture memory logged after this frame is drawn, under a label.
    virtual void memory(const std::string& label) = 0;
    // The run ends after this frame.
    virtual void quit() = 0;
    // A line was carried out (a wait: its node showed).
    virtual void lineDone(const ScriptLine& /*line*/) {}
};

// Plays a script frame by frame. A wait-for holds every later line back until its node
// appears (later frame numbers move by as many frames as it waited); a tap touches the
// node's centre down and up in one frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

    // Runs the lines due at this frame (frames count from 1); false once a line failed.
    bool runFrame(int frame, ScriptTarget& target);
    bool isFinished() const { return next_ >= lines_.size(); }
    // "line N: ..." after a failure.
    const std::string& error() const { return error_; }
    // The last line's frame as written (waits not counted).
    int lastFrame() const { return lines_.empty() ? 0 : lines_.back().frame; }

private:
    bool runLine(const ScriptLine& line, int frame, ScriptTarget& target);
    bool fail(const ScriptLine& line, const std::string& why);

    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int delay_ = 0;         // frames added by finished waits
    int waitStarted_ = -1;  // frame the current wait began, or -1
    std::string error_;
};

}  // namespace fishhost
