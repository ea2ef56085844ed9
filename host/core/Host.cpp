/*
 * Runs the game one frame at a time for a loop that belongs to the caller. In each frame the
 * script acts on the host first, then the director steps and draws, and then whatever was asked
 * about that frame is logged or written to disk. Screenshot files and memory labels wait in lists
 * until the drawing is done, so one picture can serve several requests. start() has to come before
 * the first frame(), as it hands the renderer to the director and starts the wall clock. When
 * frame() returns false, error_ holds the reason.
 */
#include "host/core/Host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/PngFile.h"
#include "engine/scene/Scene.h"
#include "shell/NativeEntry.h"
#include "ui/layout/LayoutName.h"

namespace fishhost {

namespace {

// Mouse and script touches share this id, so the game sees a single finger.
constexpr int kTouchId = 0;
// --log-screens tells of a frame that took this long: the player saw the one before it frozen.
constexpr double kSlowFrameMs = 100;

// Whether the node goes by that name: its own, or the widget name its layout gave it.
bool isNamed(const eng::Node* node, const std::string& name) {
    if (node->getName() == name) return true;
    const std::string* layoutName = layoutNameOf(node);
    return layoutName && *layoutName == name;
}

// A visible node of this name under `node`, depth first.
eng::Node* findVisible(eng::Node* node, const std::string& name) {
    // A hidden node ends the search of its whole branch, even if a child is itself visible. A null
    // root, as when no scene runs, gives null too. With duplicate names a parent wins over its
    // descendants, and an earlier child's branch over a later one's.
    if (!node || !node->isVisible()) return nullptr;
    if (isNamed(node, name)) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findVisible(child, name)) return found;
    return nullptr;
}

// The process's resident set (VmRSS), or 0 where /proc does not say.
size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmRSS:   20480 kB", substr(6) drops the label, stoull skips the blanks and stops at
        // the unit, and 20480 * 1024 gives 20971520 bytes.
        if (line.rfind("VmRSS:", 0) == 0) return static_cast<size_t>(std::stoull(line.substr(6))) * 1024;
    }
    return 0;
}

// The frame as the window shows it: alpha is not shown, so the picture is opaque.
std::vector<uint8_t> opaque(std::vector<uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

}  // namespace

std::string dataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/fishgame" at the root of the disk.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fishgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fishgame";
    return (std::filesystem::temp_directory_path() / "fishgame").string();
}

Host::Host(const Options& options, eng::gles::GlesRenderer& renderer, std::vector<ScriptLine> script)
    : options_(options), renderer_(renderer), script_(std::move(script)) {}

Host::~Host() {
    // The director was given a plain pointer to a renderer the caller owns, so it is cleared
    // before the caller can destroy that renderer.
    if (eng::Director::hasInstance()) eng::Director::getInstance()->setRenderer(nullptr);
}

void Host::start(int frameWidth, int frameHeight) {
    started_ = std::chrono::steady_clock::now();
    eng::Director::getInstance()->setRenderer(&renderer_);
    // As on the phone: the surface's creation sets the frame and launches the application.
    native_entry::onSurfaceCreated(frameWidth, frameHeight);
}

void Host::resize(int frameWidth, int frameHeight) {
    eng::Director::getInstance()->setFrameSize(
        {static_cast<float>(frameWidth), static_cast<float>(frameHeight)});
}

bool Host::frame(float dt) {
    // Raised first, so frames count from 1 and the script, the logs and the file names of this
    // frame agree on its number.
    ++frame_;
    const auto begun = std::chrono::steady_clock::now();
    // Runs before the step, so that what the script does can show in this frame's picture. On
    // failure the frame is not drawn.
    if (!script_.runFrame(frame_, *this)) {
        error_ = "script " + options_.scriptFile + " " + script_.error();
        return false;
    }
    queueScheduledShots();
    eng::Director::getInstance()->step(dt);  // draws the frame through the renderer
    playSeconds_ += dt;
    // Comes before writeShots() so that reading back and encoding pictures does not count towards
    // the frame's time; the script's time does count.
    if (options_.logScreens) logScreen(begun);
    logMemory();
    return writeShots();
}

void Host::logScreen(std::chrono::steady_clock::time_point begun) {
    const auto now = std::chrono::steady_clock::now();
    const double took = std::chrono::duration<double, std::milli>(now - begun).count();
    if (took >= kSlowFrameMs) eng::Log::info("host: frame %d took %.0f ms", frame_, took);
    ScreenState screen = currentScreen();
    // An unchanged screen is not logged again, but the slow-frame line above appears either way.
    if (shown_ == screen) return;
    const double wall = std::chrono::duration<double>(now - started_).count();
    eng::Log::info("host: frame %d (%.2f s played, %.2f s wall): %s", frame_, playSeconds_, wall,
                   screen.describe().c_str());
    shown_ = std::move(screen);
}

void Host::lineDone(const ScriptLine& line) {
    if (!options_.logScreens) return;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    eng::Log::info("host: frame %d (%.2f s played, %.2f s wall): script line %d done", frame_, playSeconds_,
                   wall, line.lineNumber);
}

void Host::logMemory() {
    if (memoryLabels_.empty()) return;
    // Taken after the step, so textures loaded during this frame are included.
    const eng::TextureCache::Memory textures = eng::TextureCache::getInstance().getMemory();
    constexpr double kMiB = 1024.0 * 1024.0;
    for (const std::string& label : memoryLabels_) {
        eng::Log::info(
            "host: memory at frame %d (%s): resident %.1f MiB; %zu textures of %.1f MiB, "
            "%.1f MiB of them kept decoded",
            frame_, label.c_str(), static_cast<double>(residentBytes()) / kMiB, textures.textures,
            static_cast<double>(textures.pixelBytes) / kMiB, static_cast<double>(textures.keptBytes) / kMiB);
    }
    memoryLabels_.clear();
}

void Host::queueScheduledShots() {
    for (const Options::Shot& shot : options_.screenshots)
        if (shot.frame == frame_) shots_.push_back(shot.file);
    // The test for above zero also keeps the modulo from dividing by zero. With 30, frames 30, 60
    // and so on are saved, the second as frame-000060.png.
    if (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame_);
        shots_.push_back((std::filesystem::path(options_.screenshotDir) / name).string());
    }
}

bool Host::writeShots() {
    if (shots_.empty()) return true;
    std::vector<uint8_t> pixels = opaque(renderer_.readFrame());
    for (const std::string& file : shots_) {
        std::filesystem::path path(file);
        std::error_code ignored;
        // A failure here is left to writePng, which then cannot create the file and so reports it.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        if (!eng::gles::writePng(file, renderer_.getFrameWidth(), renderer_.getFrameHeight(), pixels)) {
            error_ = "cannot write the screenshot " + file;
            // Drops the remaining requests as well, so a later frame would not try them again.
            shots_.clear();
            return false;
        }
        eng::Log::info("host: frame %d written to %s", frame_, file.c_str());
    }
    shots_.clear();
    return true;
}

void Host::mouse(Touch phase, float x, float y) {
    touch(phase, eng::Director::getInstance()->convertToGL({x, y}));
}

void Host::screenshotToDataFolder() {
    char name[48];
    // A request made between frames is served by the next frame(), which raises frame_ first:
    // asked after frame 41, the file is numbered 000042, the frame it shows.
    std::snprintf(name, sizeof name, "screenshots/fishgame-%06d.png", frame_ + 1);
    shots_.push_back((std::filesystem::path(dataFolder(options_)) / name).string());
}

void Host::touch(Touch phase, eng::Vec2 canvasPoint) {
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    switch (phase) {
        case Touch::Down:
            touches->touchBegan(kTouchId, canvasPoint);
            break;
        case Touch::Move:
            touches->touchMoved(kTouchId, canvasPoint);
            break;
        case Touch::Up:
            touches->touchEnded(kTouchId, canvasPoint);
            break;
    }
}

void Host::back() {
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
}

void Host::background() {
    // Repeated calls stop here, so the application is told once per change; foreground() likewise
    // ignores a return with no departure before it.
    if (inBackground_) return;
    inBackground_ = true;
    if (eng::Application* application = eng::Application::getInstance())
        application->applicationDidEnterBackground();
}

void Host::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (eng::Application* application = eng::Application::getInstance())
        application->applicationWillEnterForeground();
}

void Host::screenshot(const std::string& file) {
    shots_.push_back(file);
}

std::optional<eng::Vec2> Host::findNode(const std::string& name) {
    eng::Node* node = findVisible(eng::Director::getInstance()->getRunningScene(), name);
    if (!node) return std::nullopt;
    eng::Size size = node->getContentSize();
    // The middle is taken in the node's own space, (50, 20) for a 100 by 40 node, and then
    // converted, so position, scale and rotation of the node and its ancestors are accounted for.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace fishhost
