/*
 * Runs the built game as a child process and judges it from outside, by exit status, combined
 * output, pictures and the files it leaves in its data folder. The fixture gives each test a
 * temporary folder; a test writes the scripts it needs there, composes a command line with
 * program() and passes it to run(), and readPng() brings pictures back for checks on size and
 * colours. One test also runs a server process of its own, and the windowed tests need xvfb-run.
 * Every command goes through the shell, so redirections, variable prefixes and quotes in the
 * strings take effect.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/Image.h"

// The built program, run as a user would (FISHGAME_PROGRAM comes from the build).
namespace {

// status keeps -1 when the pipe could not be opened or the shell did not exit normally, so a test
// expecting 0 or 1 fails in both cases.
struct Result {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The added 2>&1 comes last on the line: when a command already redirects with >, its error text
// goes to that file too and output stays empty.
Result run(const std::string& command) {
    Result r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    // Reads to the end of the pipe before pclose, so a child that prints more than the pipe holds
    // is not left blocked. A short read adds just its n bytes.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    int raw = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. When the shell itself survives a command
    // killed by a signal, it exits with a nonzero code, so a crash fails a test that expects 0
    // either way.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The zeros double as the answer for a picture that could not be decoded: the checks on width and
// colours then fail without a special case.
struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;  // distinct RGB values
    std::vector<uint8_t> rgba;
    // Whether the pixel (origin top left) is within 3 of this colour.
    bool near(int x, int y, int r, int g, int b) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        auto close = [](int v, int want) { return v >= want - 3 && v <= want + 3; };
        return i + 2 < rgba.size() && close(rgba[i], r) && close(rgba[i + 1], g) && close(rgba[i + 2], b);
    }
};

// A file that cannot be opened reads as no bytes here; bytes that do not decode return the default
// Picture.
Picture readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image image;
    Picture p;
    if (!image.initWithBytes(bytes)) return p;
    p.width = image.getWidth();
    p.height = image.getHeight();
    std::set<uint32_t> seen;
    const std::vector<uint8_t>& px = image.getPixels();
    // Packs a pixel's red, green and blue into one number, so (1, 2, 3) becomes 0x010203. Alpha is
    // left out: pixels differing only in alpha count as one colour.
    for (size_t i = 0; i + 3 < px.size(); i += 4) seen.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    p.colours = seen.size();
    p.rgba = px;
    return p;
}

class FishgameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fishgame-run-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable buffer. dir takes the
        // name only once the folder exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Keeps the run's saved data inside the test's folder, so no run sees the data of another
    // test. The parts are joined without quotes, so the temporary path must hold no spaces.
    std::string program(const std::string& args) const {
        return std::string(FISHGAME_PROGRAM) + " --data " + dir + "/data " + args;
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // before a following run() reads it. It creates no folders: one named in the path has to
    // exist.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name) << text;
    }

    std::string dir;
};

TEST_F(FishgameRunTest, HeadlessScriptedRunLaunchesTheClientAndWritesPicturesOfTheAskedSize) {
    write("play.txt",
          "# the login screen: a trip to the background and back, a picture on the way\n"
          "30 background\n"
          "40 foreground\n"
          "60 screenshot " +
              dir + "/scripted.png\n");
    Result r = run(program("--headless --size 320x180 --frames 180 --script " + dir +
                           "/play.txt --screenshot 180:" + dir + "/end.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    // Each line is searched for on its own, so this proves that the events happened but not their
    // order.
    for (const char* line : {"application launched", "application entered the background",
                             "application comes to the foreground"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    for (const char* name : {"/scripted.png", "/end.png"}) {
        SCOPED_TRACE(name);
        Picture p = readPng(dir + name);
        EXPECT_EQ(p.width, 320);
        EXPECT_EQ(p.height, 180);
        EXPECT_GT(p.colours, 64u);  // the login screen's sea, buttons and fish, not one flat colour
    }
}

// The player's way in (the tour scripts/play runs headless) against a fishserver of its own with
// the play configuration, its scene changing every 3 s instead of 20: the run ends well only when
// every wait of the tour was met, the scene change's wave and the lobby after leaving the room too.
TEST_F(FishgameRunTest, TheTourGoesFromTheLoginScreenThroughTheLobbyIntoARoomOfARealServerAndBack) {
    const std::string ports = dir + "/ports", serverLog = dir + "/server.log", config = dir + "/server.json";
    // sed replaces this exact text only. If the setting is spelled differently in the play
    // configuration, the copy keeps its old interval and the tour waits for a scene change that
    // comes later.
    run("sed 's|\"sceneIntervalMs\": 20000|\"sceneIntervalMs\": 3000|' " +
        std::string(FISH_PLAY_SERVER_CONFIG) + " >" + config);
    // The shell starts the server in the background and prints its process id. The server's own
    // streams go to files, so the id is all that comes through the pipe, and pclose waits for the
    // shell, not for the server.
    FILE* server = popen((std::string(FISHSERVER_PROGRAM) + " --config " + config +
                          " --log-level debug --dump-packets >" + ports + " 2>" + serverLog + " & echo $!")
                             .c_str(),
                         "r");
    ASSERT_NE(server, nullptr);
    char pid[32] = {};
    ASSERT_NE(fgets(pid, sizeof pid, server), nullptr);
    pclose(server);
    std::string port;
    // The server writes its ports when it is ready, so the file is opened afresh on each try: up
    // to 100 tries with 0.1 s between them, about 10 s in all.
    for (int i = 0; i < 100 && port.empty(); ++i) {
        std::ifstream in(ports);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = line.find("\"login\":");
        // The key with its quotes and colon is 8 characters long. In {"login":4100,... it is found
        // at 1, the value starts at 9 and the comma is at 13, which leaves 13 - 1 - 8 = 4
        // characters: 4100.
        if (at != std::string::npos) port = line.substr(at + 8, line.find_first_of(",}", at) - at - 8);
        if (port.empty()) run("sleep 0.1");
    }
    ASSERT_FALSE(port.empty()) << "fishserver did not start";
    // The tour names its pictures under the placeholder SHOTS. The sed delimiter is | because the
    // folder put in its place contains slashes.
    run("sed 's|SHOTS|" + dir + "|g' " + FISH_TOUR + " >" + dir + "/tour.txt");
    Result r = run(program("--headless --real-time --size 320x180 --server 127.0.0.1:" + port + " --script " +
                           dir + "/tour.txt"));
    // Ends the server before the status is asserted, since a failed ASSERT leaves the test at
    // once.
    run(std::string("kill ") + pid);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(serverLog);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {
             "login: new account",               // the visitor logon
             "room 101: connection 1 accepted",  // the first card's room
             "[user enters] gameId=110001 userId=10001 face=0 gender=0 member=0 table=0 chair=0",  // a top
                                                                                                   // seat
             "userId=1001001 face=2 gender=0 member=0 table=0 chair=1",  // the two bots
             "userId=1001002 face=3 gender=0 member=0 table=0 chair=2",
             "recv main=200 sub=79 size=28 [user fire]",  // the player's held touch
             "[switch scene] scene=1",
             "login: connection 2 accepted",  // the lobby logs on again
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The number of colours stands in for the picture itself: if two screens had the same count,
    // the set would hold 4 entries and the last check would fail.
    std::set<size_t> looks;
    for (const char* screen : {"login", "lobby", "loading", "room", "scene"}) {
        SCOPED_TRACE(screen);
        Picture p = readPng(dir + "/" + screen + ".png");
        EXPECT_EQ(p.width, 320);
        EXPECT_GT(p.colours, 64u);
        looks.insert(p.colours);
    }
    EXPECT_EQ(looks.size(), 5u);  // five different pictures
}

// With 20 frames and a step of 10, pictures are due at 10 and 20, named with six digits. The test
// does not create the folder, so the run has to.
TEST_F(FishgameRunTest, ScreenshotEveryNFramesNamesThemByFrame) {
    Result r = run(program("--headless --size 64x36 --frames 20 --screenshot-every 10 " + dir + "/every"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readPng(dir + "/every/frame-000010.png").width, 64);
    EXPECT_EQ(readPng(dir + "/every/frame-000020.png").height, 36);
    EXPECT_FALSE(std::filesystem::exists(dir + "/every/frame-000011.png"));
}

// A script's quit line ends the run at its frame, before the frames it would have run.
TEST_F(FishgameRunTest, AQuitLineEndsTheRunAtItsFrame) {
    // The frame of the quit line still counts, so the host reports 25 frames, not 24.
    write("quit.txt", "25 quit\n");
    Result r = run(program("--headless --size 64x36 --frames 100 --script " + dir + "/quit.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("host: 25 frames headless"), std::string::npos) << r.output;
}

TEST_F(FishgameRunTest, UserErrorsAreOneLineAndStatusOne) {
    // The first script is wrong on its second line, which shows that the line number is counted.
    // The second one parses and fails only when frame 5 looks for the node.
    write("bad.txt", "1 back\n2 fly 3 4\n");
    write("lost.txt", "5 tap nobody\n");
    struct Case {
        std::string command;
        std::string line;
    };
    // The variables set or removed in front of a command hold for that command alone. Removing
    // both display variables makes the first case come out the same on a desktop as on a machine
    // without one.
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY " + program(""),
         "fishgame: no display ($DISPLAY and $WAYLAND_DISPLAY are unset): use --headless\n"},
        {program("--headless --assets " + dir + "/none"),
         "fishgame: cannot read the asset folder " + dir + "/none\n"},
        {program("--headless --script " + dir + "/bad.txt"),
         "fishgame: script " + dir + "/bad.txt line 2: unknown command 'fly'\n"},
        {program("--headless --size 10"),
         "fishgame: --size: expected WIDTHxHEIGHT, e.g. 1280x720, not '10'\n"},
        {"FISHGAME_CLASS_PATH=" + dir + "/none " + program("--headless"),
         "fishgame: cannot load the Java class com/norvo/vlake/bd/GameActivity from " + dir + "/none\n"},
        {"__EGL_VENDOR_LIBRARY_FILENAMES=/none " + program("--headless"),
         "fishgame: no headless GLES 2.0 context: EGL has no surfaceless platform (install Mesa's EGL: "
         "libegl-mesa0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Result r = run(c.command);
        EXPECT_EQ(r.status, 1);
        // Compares the whole output, so an extra log line or a missing line break fails too.
        EXPECT_EQ(r.output, c.line);
    }
    // Searched rather than compared: the game is already running when the tap fails, so other
    // lines may come before the error.
    Result lost = run(program("--headless --frames 10 --script " + dir + "/lost.txt"));
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.output.find("fishgame: script " + dir +
                               "/lost.txt line 1: no visible node named 'nobody' to tap\n"),
              std::string::npos)
        << lost.output;
}

// The activity's notice and copied confirmation, from the login screen's buttons. The data
// folder says the network is there (the notice button asks for one).
class ActivityDialogsTest : public FishgameRunTest {
protected:
    // The base class comes first because it makes dir. The data folder is made here since write()
    // cannot, and it is the one program() passes to the game.
    void SetUp() override {
        FishgameRunTest::SetUp();
        std::filesystem::create_directories(dir + "/data");
        write("data/device.properties", "network=true\n");
        // The notice button is tapped 10 frames before the copying one; the window test relies on
        // that order to have the notice open when the confirmation comes.
        write("buttons.txt", "10 tap lu_btnNotice\n20 tap rd_serverQQ\n");
    }
    // Call it after the run, which writes the file. With nothing copied it returns text that the
    // log does not hold, so the search fails instead of matching a line with an empty end.
    std::string copiedLine() const {
        std::ifstream in(dir + "/data/clipboard.txt");
        const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return copied.empty() ? "<nothing copied>"
                              : "GameActivity: copied to the clipboard: " + copied + "\n";
    }
};

// Headless: one log line each, with its text (line breaks written out), and no message box.
TEST_F(ActivityDialogsTest, HeadlessTheyAreOneLogLineEach) {
    // In the expected line the break inside the notice is written as a backslash and an n, while
    // the break at the file's end is dropped. Without a notice file a fixed text is logged.
    struct Case {
        const char* notice;  // null: no notice file
        std::string line;
    };
    const Case cases[] = {
        {"今晚八点停服维护\n请提前下线\n", "GameActivity: notice: 今晚八点停服维护\\n请提前下线\n"},
        {nullptr, "GameActivity: notice: 暂无公告\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears what the case before left, so the second case really has no notice and a copied
        // text must come from its own run. Removing an absent file is no error.
        std::filesystem::remove(dir + "/data/notice.txt");
        std::filesystem::remove(dir + "/data/clipboard.txt");
        if (c.notice) write("data/notice.txt", c.notice);
        Result r = run(program("--headless --size 320x180 --frames 30 --script " + dir + "/buttons.txt"));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(copiedLine()), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("message box"), std::string::npos) << r.output;
    }
}

// In a window: the desktop's message box too, one at a time (the copied confirmation comes while
// the notice is open), while the game goes on; the window's end closes it, leaving no process.
TEST_F(ActivityDialogsTest, InAWindowTheyAreMessageBoxesThatLetTheGameGoOn) {
    ASSERT_EQ(run("command -v xvfb-run").status, 0) << "xvfb-run is missing: scripts/setup installs xvfb";
    const std::string notice = "停服维护 " + dir;  // a text of this case's own, to look for its box by
    write("data/notice.txt", notice + "\n");
    // The -a option lets xvfb-run pick a free display number, and the dummy audio driver spares
    // the run a sound device.
    Result r = run("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x480x24' " +
                   program("--size 320x180 --frames 60 --script " + dir + "/buttons.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const std::string& line :
         {"GameActivity: notice: " + notice + "\n", std::string("host: message box \"公告\" open\n"),
          copiedLine(), std::string("host: a message box is open: \"复制成功\" not shown\n"),
          std::string("host: the window closed after 60 frames\n"),
          std::string("host: message box \"公告\" closed with the window\n")})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("did not open"), std::string::npos) << r.output;  // scripts/setup: xfonts-*
    // pgrep gives a nonzero status when nothing matches. The brackets around the f keep the
    // pattern from matching the shell that carries it on its own command line.
    EXPECT_NE(run("pgrep -f -- '[f]ishgame-messagebox .*" + notice + "'").status, 0)
        << "a message box outlived the game";
}

TEST_F(FishgameRunTest, WindowUnderXvfbDrawsTakesAScreenshotAndCloses) {
    // command is built into the shell, which works here because run() goes through one. ASSERT
    // stops the test with a hint rather than letting the next command fail obscurely.
    ASSERT_EQ(run("command -v xvfb-run").status, 0) << "xvfb-run is missing: scripts/setup installs xvfb";
    // The picture is asked for at the very last frame, so it must be saved before the window
    // closes.
    Result r = run("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x480x24' " +
                   program("--size 320x180 --frames 20 --screenshot 20:" + dir + "/window.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("host: the window closed after 20 frames"), std::string::npos) << r.output;
    Picture p = readPng(dir + "/window.png");
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 180);
    EXPECT_GT(p.colours, 16u);
}

}  // namespace
