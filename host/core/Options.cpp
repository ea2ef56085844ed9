/*
 * Turns the command line into an options struct or a single error line, and works out how long a
 * headless run lasts. Arguments are read left to right by one loop, in which small parsers check
 * each value in full, and the first error ends the parse. Checks between options wait until the
 * loop is over, so the order of options does not matter to them. The help text is kept here too
 * and repeats defaults set in code, so the two have to change together.
 */
#include "host/core/Options.h"

#include <algorithm>
#include <charconv>

namespace fishhost {

namespace {

// The least number of frames when no count is given: 3 seconds at the headless step of 1/60 s. The
// usage text states the same number.
constexpr int kDefaultHeadlessFrames = 180;

// The whole text must be a decimal number that fits an int: "12a", "+5", an empty text, 0 and an
// overflowing number all fail. On failure out may already have been changed, so callers must go by
// the result.
bool toPositive(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

bool parseSize(const std::string& text, int& w, int& h) {
    // The first 'x' divides the text: "1280x720" gives 1280 and 720, while "1280x720x2" fails
    // because "720x2" is not wholly a number.
    size_t x = text.find('x');
    return x != std::string::npos && toPositive(text.substr(0, x), w) && toPositive(text.substr(x + 1), h);
}

bool parseShot(const std::string& text, Options::Shot& shot) {
    // The first colon divides, so the file name may hold colons itself: "60:a:b.png" is frame 60
    // and file "a:b.png". An empty file name is refused.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    shot.file = text.substr(colon + 1);
    return toPositive(text.substr(0, colon), shot.frame);
}

bool parseServer(const std::string& text, std::string& host, unsigned& port) {
    // The last colon divides, so a host may contain colons. The outputs are written only once both
    // parts have passed: "host:70000" leaves them as they were.
    size_t colon = text.rfind(':');
    int value = 0;
    if (colon == std::string::npos || colon == 0 || !toPositive(text.substr(colon + 1), value) ||
        value > 65535)
        return false;
    host = text.substr(0, colon);
    port = static_cast<unsigned>(value);
    return true;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value after an option, or null (and the error set) when there is none.
        auto value = [&](size_t count = 1) -> const std::string* {
            if (i + count >= args.size()) {
                result.error = a + " needs " + (count == 1 ? "a value" : "two values");
                return nullptr;
            }
            // Moves the loop past the values and returns the first of them. For
            // "--screenshot-every 10 out" at index 0, i becomes 2 and the result points at "10",
            // with "out" right behind it.
            i += count;
            return &args[i - count + 1];
        };
        auto bad = [&](const std::string& what) { result.error = a + ": " + what; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--log-screens") {
            o.logScreens = true;
        } else if (a == "--size") {
            const std::string* v = value();
            if (v && !parseSize(*v, o.width, o.height))
                bad("expected WIDTHxHEIGHT, e.g. 1280x720, not '" + *v + "'");
        } else if (a == "--frames") {
            const std::string* v = value();
            if (v && !toPositive(*v, o.frames)) bad("expected a positive frame count, not '" + *v + "'");
        } else if (a == "--screenshot") {
            const std::string* v = value();
            Options::Shot shot;
            if (v && !parseShot(*v, shot)) bad("expected FRAME:FILE with FRAME from 1, not '" + *v + "'");
            // The error may have been set just above, and a shot that failed to parse must not
            // join the list.
            if (v && result.error.empty()) o.screenshots.push_back(shot);
        } else if (a == "--screenshot-every") {
            const std::string* v = value(2);
            if (v && !toPositive(*v, o.screenshotEvery))
                bad("expected N DIR with a positive N, not '" + *v + "'");
            // The second value can be read here because value(2) returns null unless both are
            // there.
            if (v) o.screenshotDir = *(v + 1);
        } else if (a == "--assets" || a == "--data" || a == "--script") {
            const std::string* v = value();
            if (v) (a == "--assets" ? o.assetsDir : a == "--data" ? o.dataDir : o.scriptFile) = *v;
        } else if (a == "--server") {
            const std::string* v = value();
            if (v && !parseServer(*v, o.serverHost, o.serverPort))
                bad("expected HOST:PORT, not '" + *v + "'");
        } else {
            result.error = "unknown option '" + a + "' (see --help)";
        }
        if (!result.error.empty()) return result;
    }
    // Done after the loop because --frames may follow --screenshot. With --frames 100 a shot at
    // frame 120 would never be drawn, so it is an error; a count of 0 means no limit was given.
    for (const Options::Shot& shot : o.screenshots) {
        if (o.frames > 0 && shot.frame > o.frames)
            result.error = "--screenshot " + std::to_string(shot.frame) + ":" + shot.file +
                           " is after the last frame (" + std::to_string(o.frames) + ")";
    }
    return result;
}

int headlessFrameCount(const Options& options, int lastScriptFrame) {
    // An explicit count wins even when the script is longer. Otherwise the longest need decides: a
    // script ending at frame 200 asks for 201 frames, and a shot at frame 300 raises that to 300.
    if (options.frames > 0) return options.frames;
    int frames = std::max(kDefaultHeadlessFrames, lastScriptFrame + 1);
    for (const Options::Shot& shot : options.screenshots) frames = std::max(frames, shot.frame);
    return frames;
}

std::string usage() {
    return R"(usage: fishgame [options]

Starts the fishing-game client as the phone's activity does and shows it in a window
(SDL2, OpenGL ES 2.0) or renders it headless (EGL, Mesa's surfaceless platform) and writes
screenshots. The first screen is the login screen.

  --headless               no window: a fixed 1/60 s step with the engine clock moved with it
  --real-time              headless frames follow the wall clock (60 a second), so a live
                           server's pace and the client's agree
  --log-screens            log each frame at which what is shown changes: the root scene's
                           fade (over the old scene or the new), the screens drawn, the root
                           layer and the waiting lock, with the time played and the wall time
  --size WxH               frame size in pixels (default 1280x720)
  --frames N               stop after N frames (headless default: 180, or the script's
                           length with its waits)
  --screenshot FRAME:FILE  write frame FRAME (from 1) as a PNG; repeatable
  --screenshot-every N DIR write every N-th frame as DIR/frame-NNNNNN.png
  --assets DIR             asset folder (file search root; default: the build's assets)
  --data DIR               writable folder (default: fishgame/ under $XDG_DATA_HOME
                           or ~/.local/share); F12 screenshots go to DIR/screenshots/
  --script FILE            timed inputs, one per line: FRAME COMMAND [ARGS]; commands:
                           down X Y | move X Y | up X Y (design-canvas points), back,
                           background, foreground, screenshot FILE, tap NAME,
                           wait-for NAME FRAMES; '#' starts a comment line
  --server HOST:PORT       log on to this server instead of the configured one
  --help                   this text

Window keys: mouse left button touches, Esc or Backspace is the back key, F12 takes a
screenshot. Exit status 1 with a one-line message on a user error.
)";
}

}  // namespace fishhost
