#pragma once

#include <string>
#include <vector>

namespace fishhost {

// What the command line asks of the host.
struct Options {
    struct Shot {
        int frame = 0;
        std::string file;
    };
    bool help = false;
    bool headless = false;
    bool realTime = false;    // headless frames wait for the wall clock, as a window's do
    bool logScreens = false;  // a log line at each frame where what is shown changes
    int width = 1280;
    int height = 720;
    int frames = 0;  // 0: unbounded in a window; headless, a default
    std::vector<Shot> screenshots;
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::string assetsDir;  // empty: the build's asset folder
    std::string dataDir;    // empty: fishgame/ under $XDG_DATA_HOME or ~/.local/share
    std::string scriptFile;
    std::string serverHost;  // --server HOST:PORT
    unsigned serverPort = 0;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one line when the command line is wrong
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);
std::string usage();

// The frames a headless run draws: --frames, else enough for the script and the
// screenshots, and at least a default few seconds.
int headlessFrameCount(const Options& options, int lastScriptFrame);

}  // namespace fishhost
