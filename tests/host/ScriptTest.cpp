/*
 * Covers both halves of scripted input: parseScript turns text into ScriptLines or an error naming
 * the bad line, and ScriptPlayer carries the lines out, one runFrame call per frame, on a
 * ScriptTarget. FakeTarget takes the game's place and records each call with its own frame field.
 * The player gets the frame as an argument, so a test that compares recorded frames must keep the
 * two in step.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/core/Script.h"

namespace {

using fishhost::parseScript;
using fishhost::ScriptLine;
using fishhost::ScriptPlayer;
using fishhost::ScriptTarget;
using Kind = ScriptLine::Kind;

TEST(ScriptParseTest, EveryCommandWithItsArguments) {
    fishhost::ParsedScript s = parseScript(
        "# a comment\n"
        "\n"
        "1 down 10 20.5\n"
        "2 move 11 -3\n"
        "2 up 12 22\n"
        "3 back\n"
        "4 background\n"
        "5 foreground\n"
        "6 screenshot out/a.png\n"
        "7 tap fish1\n"
        "8 wait-for title 30\n"
        "9 memory room\n"
        "9 quit\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.lines.size(), 11u);
    EXPECT_EQ(s.lines[0].lineNumber, 3);
    EXPECT_EQ(s.lines[0].kind, Kind::Down);
    EXPECT_EQ(s.lines[0].point, (eng::Vec2{10, 20.5f}));
    EXPECT_EQ(s.lines[1].point, (eng::Vec2{11, -3}));
    EXPECT_EQ(s.lines[2].frame, 2);
    EXPECT_EQ(s.lines[3].kind, Kind::Back);
    EXPECT_EQ(s.lines[4].kind, Kind::Background);
    EXPECT_EQ(s.lines[5].kind, Kind::Foreground);
    EXPECT_EQ(s.lines[6].argument, "out/a.png");
    EXPECT_EQ(s.lines[7].kind, Kind::Tap);
    EXPECT_EQ(s.lines[7].argument, "fish1");
    EXPECT_EQ(s.lines[8].argument, "title");
    // frames is how long the wait may last; the frame at which it begins is in frame, as for other
    // commands.
    EXPECT_EQ(s.lines[8].frames, 30);
    EXPECT_EQ(s.lines[9].kind, Kind::Memory);
    EXPECT_EQ(s.lines[9].argument, "room");
    EXPECT_EQ(s.lines[10].kind, Kind::Quit);
}

TEST(ScriptParseTest, ABadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 back\nx back\n", "line 2: a line starts with its frame number, not 'x'"},
        {"1 jump\n", "line 1: unknown command 'jump'"},
        {"5\n", "line 1: a command follows the frame number"},
        {"1 down 3\n", "line 1: down takes X Y"},
        {"1 down 3 y\n", "line 1: down takes two numbers X Y"},
        {"1 back now\n", "line 1: back takes nothing"},
        {"1 screenshot\n", "line 1: screenshot takes one word"},
        {"1 wait-for title\n", "line 1: wait-for takes NAME FRAMES"},
        {"1 wait-for title 0\n", "line 1: wait-for takes a positive frame count"},
        {"1 memory\n", "line 1: memory takes one word"},
        {"# c\n9 back\n\n3 back\n", "line 4: frame 3 comes before the previous line's 9"},
        {"-1 back\n", "line 1: a line starts with its frame number, not '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fishhost::ParsedScript s = parseScript(c.text);
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.lines.empty());
    }
}

// Records what the script does, frame by frame; nodes appear when told.
class FakeTarget : public ScriptTarget {
public:
    void touch(Touch phase, eng::Vec2 p) override {
        // Indexed by the value of the enum, so the names must stand in the order of Touch. %g
        // drops trailing zeros, which is why the tests expect "down 50 60".
        const char* names[] = {"down", "move", "up"};
        char text[64];
        std::snprintf(text, sizeof text, "%s %g %g", names[static_cast<int>(phase)], static_cast<double>(p.x),
                      static_cast<double>(p.y));
        log(text);
    }
    void back() override { log("back"); }
    void background() override { log("background"); }
    void foreground() override { log("foreground"); }
    void screenshot(const std::string& file) override { log("screenshot " + file); }
    void memory(const std::string& label) override { log("memory " + label); }
    void quit() override { log("quit"); }
    // Kept apart from calls, because a wait that is met finishes a line without doing anything to
    // the target.
    void lineDone(const fishhost::ScriptLine& line) override {
        done.push_back(std::to_string(frame) + " line " + std::to_string(line.lineNumber));
    }
    // Every known name has the same centre, (50, 60). An empty result means that no such node is
    // visible, which fails a tap but lets a wait go on.
    std::optional<eng::Vec2> findNode(const std::string& name) override {
        if (!nodes.count(name)) return std::nullopt;
        return eng::Vec2{50, 60};
    }

    void log(const std::string& text) { calls.push_back(std::to_string(frame) + " " + text); }
    int frame = 0;
    std::set<std::string> nodes;
    std::vector<std::string> calls;
    std::vector<std::string> done;
};

ScriptPlayer playerOf(const char* text) {
    fishhost::ParsedScript s = parseScript(text);
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns
    // one.
    EXPECT_EQ(s.error, "");
    return ScriptPlayer(s.lines);
}

// Frames are counted from 1, so the line for frame 0 runs at the first call. Lines with the same
// frame run within one call, in the order of the script.
TEST(ScriptPlayerTest, LinesRunAtTheirFramesInOrder) {
    ScriptPlayer player =
        playerOf("0 background\n2 down 1 2\n2 up 1 2\n4 screenshot a.png\n4 memory m\n5 quit\n");
    FakeTarget target;
    for (target.frame = 1; target.frame <= 5; ++target.frame)
        ASSERT_TRUE(player.runFrame(target.frame, target));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"1 background", "2 down 1 2", "2 up 1 2",
                                                      "4 screenshot a.png", "4 memory m", "5 quit"}));
    EXPECT_TRUE(player.isFinished());
}

// Both touches fall in the same frame, so a tap needs no second call to be released.
TEST(ScriptPlayerTest, TapTouchesTheNodeCentreDownAndUp) {
    ScriptPlayer player = playerOf("1 tap fish1\n");
    FakeTarget target;
    target.nodes.insert("fish1");
    target.frame = 1;
    ASSERT_TRUE(player.runFrame(1, target));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"1 down 50 60", "1 up 50 60"}));
}

// A failure is final: the call for frame 3 returns false as well, and its line never runs, which
// leaves the first back as the sole call.
TEST(ScriptPlayerTest, TapOnAMissingNodeFailsWithItsLine) {
    ScriptPlayer player = playerOf("1 back\n2 tap ghost\n3 back\n");
    FakeTarget target;
    EXPECT_TRUE(player.runFrame(1, target));
    EXPECT_FALSE(player.runFrame(2, target));
    EXPECT_EQ(player.error(), "line 2: no visible node named 'ghost' to tap");
    EXPECT_FALSE(player.runFrame(3, target));
    EXPECT_EQ(target.calls.size(), 1u);
}

// The wait begins at frame 1 and is met at frame 4, so later lines move by 3 frames and the one
// written for frame 2 runs at 5.
TEST(ScriptPlayerTest, WaitForHoldsLaterLinesBackByTheFramesWaited) {
    ScriptPlayer player = playerOf("1 wait-for title 10\n2 back\n");
    FakeTarget target;
    for (target.frame = 1; target.frame <= 3; ++target.frame)
        ASSERT_TRUE(player.runFrame(target.frame, target));
    EXPECT_TRUE(target.calls.empty());
    target.nodes.insert("title");  // appears at frame 4: waited 3 frames
    // Carries on from frame 4, where the first loop left target.frame.
    for (; target.frame <= 6; ++target.frame) ASSERT_TRUE(player.runFrame(target.frame, target));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"5 back"}));
    EXPECT_EQ(target.done, (std::vector<std::string>{"4 line 1", "5 line 2"}));  // the wait when it was met
}

// With a limit of 3 the calls for frames 1 to 3 still succeed. At frame 4 three frames have passed
// without the node, and the call fails.
TEST(ScriptPlayerTest, WaitForGivesUpAfterItsFrames) {
    ScriptPlayer player = playerOf("1 wait-for title 3\n");
    FakeTarget target;
    for (int f = 1; f <= 3; ++f) ASSERT_TRUE(player.runFrame(f, target));
    EXPECT_FALSE(player.runFrame(4, target));
    EXPECT_EQ(player.error(), "line 1: no visible node named 'title' after 3 frames");
}

}  // namespace
