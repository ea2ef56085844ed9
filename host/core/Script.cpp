/*
 * Parses a script of timed inputs and plays it against a target, frame by frame. Parsing gives
 * either all the lines, in frame order, or an error naming the first bad line. The player keeps
 * its place in that list, runs every line that is due and stops at a wait until the named node is
 * found. The frames spent waiting are added to the frame of each later line, so the spacing
 * written in the script holds after a wait.
 */
#include "host/core/Script.h"

#include <charconv>
#include <sstream>

namespace fishhost {

namespace {

using Kind = ScriptLine::Kind;

struct Command {
    const char* word;
    Kind kind;
    enum Arguments { None, Point, Text, TextAndFrames } arguments;
};

// The table decides which words are known and how many arguments each takes; what a command does
// is in ScriptPlayer::runLine(), so a new command needs both.
constexpr Command kCommands[] = {
    {"down", Kind::Down, Command::Point},
    {"move", Kind::Move, Command::Point},
    {"up", Kind::Up, Command::Point},
    {"back", Kind::Back, Command::None},
    {"background", Kind::Background, Command::None},
    {"foreground", Kind::Foreground, Command::None},
    {"screenshot", Kind::Screenshot, Command::Text},
    {"tap", Kind::Tap, Command::Text},
    {"wait-for", Kind::WaitFor, Command::TextAndFrames},
    {"memory", Kind::Memory, Command::Text},
    {"quit", Kind::Quit, Command::None},
};

const char* usageOf(Command::Arguments arguments) {
    switch (arguments) {
        case Command::Point:
            return "X Y";
        case Command::Text:
            return "one word";
        case Command::TextAndFrames:
            return "NAME FRAMES";
        case Command::None:
            break;
    }
    return "nothing";
}

// The whole word must be a number from 0 up; "5x", "-1" and an overflowing number give nothing.
std::optional<int> toCount(const std::string& word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<float> toNumber(const std::string& word) {
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The line's arguments into `line`; the reason when they do not fit the command.
std::string readArguments(const Command& command, const std::vector<std::string>& words, ScriptLine& line) {
    // The words include the frame and the command, hence the 2 taken off: "10 down 5 6" has four
    // words and two arguments. The caller must have checked that there are at least two words, or
    // the unsigned subtraction would wrap.
    size_t wanted = command.arguments == Command::None ? 0 : command.arguments == Command::Text ? 1 : 2;
    if (words.size() - 2 != wanted) return std::string(command.word) + " takes " + usageOf(command.arguments);
    if (command.arguments == Command::Point) {
        auto x = toNumber(words[2]);
        auto y = toNumber(words[3]);
        if (!x || !y) return std::string(command.word) + " takes two numbers X Y";
        line.point = {*x, *y};
    } else if (command.arguments != Command::None) {
        line.argument = words[2];
    }
    if (command.arguments == Command::TextAndFrames) {
        auto frames = toCount(words[3]);
        if (!frames || *frames == 0) return "wait-for takes a positive frame count";
        line.frames = *frames;
    }
    return {};
}

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int previousFrame = 0;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, raw); ++number) {
        std::istringstream words(raw);
        std::vector<std::string> list;
        for (std::string w; words >> w;) list.push_back(w);
        if (list.empty() || list[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why;
            // Drops the lines read so far, so an error does not come with half a script.
            result.lines.clear();
            return result;
        };
        auto frame = toCount(list[0]);
        if (!frame) return fail("a line starts with its frame number, not '" + list[0] + "'");
        // Equal frames are allowed and run in file order. The player looks only at the next line,
        // so a lower frame further down would run late.
        if (*frame < previousFrame)
            return fail("frame " + list[0] + " comes before the previous line's " +
                        std::to_string(previousFrame));
        if (list.size() < 2) return fail("a command follows the frame number");
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (list[1] == c.word) command = &c;
        if (!command) return fail("unknown command '" + list[1] + "'");
        ScriptLine line;
        line.lineNumber = number;
        line.frame = *frame;
        line.kind = command->kind;
        std::string why = readArguments(*command, list, line);
        if (!why.empty()) return fail(why);
        previousFrame = *frame;
        result.lines.push_back(line);
    }
    return result;
}

bool ScriptPlayer::runFrame(int frame, ScriptTarget& target) {
    if (!error_.empty()) return false;
    while (next_ < lines_.size() && lines_[next_].frame + delay_ <= frame) {
        // A line that could not finish is not stepped over, so the next frame tries it again. A
        // wait reports true here, as the run goes on; a failure reports false, and so does every
        // later call.
        if (!runLine(lines_[next_], frame, target)) return error_.empty();
        target.lineDone(lines_[next_]);
        ++next_;
    }
    return true;
}

// False when the line cannot finish this frame (a wait, or a failure with error_ set).
bool ScriptPlayer::runLine(const ScriptLine& line, int frame, ScriptTarget& target) {
    using Touch = ScriptTarget::Touch;
    switch (line.kind) {
        case Kind::Down:
            target.touch(Touch::Down, line.point);
            break;
        case Kind::Move:
            target.touch(Touch::Move, line.point);
            break;
        case Kind::Up:
            target.touch(Touch::Up, line.point);
            break;
        case Kind::Back:
            target.back();
            break;
        case Kind::Background:
            target.background();
            break;
        case Kind::Foreground:
            target.foreground();
            break;
        case Kind::Screenshot:
            target.screenshot(line.argument);
            break;
        case Kind::Memory:
            target.memory(line.argument);
            break;
        case Kind::Quit:
            target.quit();
            break;
        case Kind::Tap: {
            std::optional<eng::Vec2> centre = target.findNode(line.argument);
            // A tap does not wait: a node that is missing in this frame ends the script with an
            // error. A wait-for line before it covers a screen that is still loading.
            if (!centre) return fail(line, "no visible node named '" + line.argument + "' to tap");
            // Both halves of the tap go out in the same frame, at the same point.
            target.touch(Touch::Down, *centre);
            target.touch(Touch::Up, *centre);
            break;
        }
        case Kind::WaitFor: {
            // A negative value means that no wait is running; the count starts at the frame in
            // which the line is first tried.
            if (waitStarted_ < 0) waitStarted_ = frame;
            if (target.findNode(line.argument)) {
                // If a wait begins at frame 100 and the node is found at 130, delay_ grows by 30,
                // and a line written for frame 110 runs at 140. Several waits add up.
                delay_ += frame - waitStarted_;
                waitStarted_ = -1;
                break;
            }
            // The node is looked for before the limit is tested, so one that appears in the last
            // frame still counts. With a limit of 50 and a start at frame 100, the script fails at
            // frame 150.
            if (frame - waitStarted_ >= line.frames)
                return fail(line, "no visible node named '" + line.argument + "' after " +
                                      std::to_string(line.frames) + " frames");
            return false;
        }
    }
    return true;
}

bool ScriptPlayer::fail(const ScriptLine& line, const std::string& why) {
    error_ = "line " + std::to_string(line.lineNumber) + ": " + why;
    return false;
}

}  // namespace fishhost
