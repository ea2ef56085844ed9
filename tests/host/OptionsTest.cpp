/*
 * Checks how parseOptions turns an argument list into Options or a one-line error, and how
 * headlessFrameCount chooses the length of a run. Nothing is started: the lists are passed in
 * directly, and a result's error is empty when its options are valid. The messages are compared
 * whole; the program prints them after "fishgame: ".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Options.h"

namespace {

using fishhost::Options;
using fishhost::parseOptions;

// Options that differ in shape stand together here: --screenshot may be repeated and keeps its
// order, --screenshot-every takes two values, and --server is split at the colon into a host and a
// numeric port.
TEST(OptionsTest, EveryOption) {
    fishhost::ParsedOptions p = parseOptions({"--headless",
                                              "--real-time",
                                              "--log-screens",
                                              "--size",
                                              "640x360",
                                              "--frames",
                                              "90",
                                              "--screenshot",
                                              "30:a.png",
                                              "--screenshot",
                                              "90:b/c.png",
                                              "--screenshot-every",
                                              "10",
                                              "shots",
                                              "--assets",
                                              "A",
                                              "--data",
                                              "D",
                                              "--script",
                                              "s.txt",
                                              "--server",
                                              "127.0.0.1:4100"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.realTime);
    EXPECT_TRUE(o.logScreens);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.frames, 90);
    // ASSERT rather than EXPECT, because the next lines index the second entry.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 90);
    EXPECT_EQ(o.screenshots[1].file, "b/c.png");
    EXPECT_EQ(o.screenshotEvery, 10);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.assetsDir, "A");
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.serverHost, "127.0.0.1");
    EXPECT_EQ(o.serverPort, 4100u);
}

TEST(OptionsTest, DefaultsAreAWindowOf1280By720) {
    fishhost::ParsedOptions p = parseOptions({});
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.realTime);
    EXPECT_FALSE(p.options.logScreens);
    EXPECT_EQ(p.options.width, 1280);
    EXPECT_EQ(p.options.height, 720);
    // Without --frames a run lasts 180 frames. A second argument of 0 leaves that as it is, while
    // 400 lies beyond it and stretches the run to 401, one frame more.
    EXPECT_EQ(fishhost::headlessFrameCount(p.options, 0), 180);
    EXPECT_EQ(fishhost::headlessFrameCount(p.options, 400), 401);
}

// Covers a missing value, a malformed one, a number out of range (70000 is above the highest port,
// 65535) and an unknown name. The screenshot at frame 11 is well formed by itself and wrong only
// against the 10 frames, so the two options must be checked together.
TEST(OptionsTest, MistakesGiveOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--size", "big"}, "--size: expected WIDTHxHEIGHT, e.g. 1280x720, not 'big'"},
        {{"--size"}, "--size needs a value"},
        {{"--frames", "0"}, "--frames: expected a positive frame count, not '0'"},
        {{"--screenshot", "a.png"}, "--screenshot: expected FRAME:FILE with FRAME from 1, not 'a.png'"},
        {{"--screenshot-every", "5"}, "--screenshot-every needs two values"},
        {{"--server", "localhost"}, "--server: expected HOST:PORT, not 'localhost'"},
        {{"--server", "h:70000"}, "--server: expected HOST:PORT, not 'h:70000'"},
        {{"--frames", "10", "--screenshot", "11:a.png"},
         "--screenshot 11:a.png is after the last frame (10)"},
        {{"--fullscreen"}, "unknown option '--fullscreen' (see --help)"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its first argument, so no case may have an empty list.
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(parseOptions(c.args).error, c.error);
    }
}

}  // namespace
