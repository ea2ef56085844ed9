// fishgame: the desktop host. See --help.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/FileUtils.h"
#include "host/core/Host.h"
#include "host/core/MessageBoxes.h"
#include "host/core/Options.h"
#include "host/core/Run.h"
#include "host/core/Script.h"
#include "host/jvm/InProcessJvm.h"

// D-Bus (which SDL's video uses) and the Java virtual machine keep allocations they never
// free; not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libjvm.so\n";
}
// Quietly: a user error stays one line. No leak check at exit: with the Java virtual
// machine's threads alive, LeakSanitizer's thread tracer itself crashes now and then
// ("Tracer caught signal 11") and turns a good run into exit status 1. The client's
// code is leak-checked by every test program instead.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:leak_check_at_exit=0";
}

namespace {

using fishhost::userError;

constexpr int kOwnMappingFrom = 256 * 1024;

bool readableFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) && access(path.c_str(), R_OK | X_OK) == 0;
}

// The script's lines, or the reason it cannot be used.
std::string loadScript(const std::string& file, std::vector<fishhost::ScriptLine>& lines) {
    if (file.empty()) return {};
    std::ifstream in(file);
    if (!in) return "cannot read the script " + file;
    std::ostringstream text;
    text << in.rdbuf();
    fishhost::ParsedScript parsed = fishhost::parseScript(text.str());
    if (!parsed.error.empty()) return "script " + file + " " + parsed.error;
    lines = std::move(parsed.lines);
    return {};
}

// The desktop activity's Java virtual machine, made as the phone's activity loads the
// library: the library's JNI_OnLoad is called with it. $FISHGAME_CLASS_PATH can name
// another activity's classes than the build's.
std::string startJava(const std::string& assets, const std::string& data) {
    fishhost::JvmOptions jvm;
    const char* classPath = std::getenv("FISHGAME_CLASS_PATH");
    jvm.classPath = classPath && *classPath ? classPath : FISH_JAVA_CLASSES;
    jvm.dataFolder = data;
    jvm.assetsFolder = assets;
    jvm.classes = {"com/norvo/vlake/bd/GameActivity", "com/norvo/vlake/bd/javaCallC"};
    std::string error;
    if (fishhost::InProcessJvm::start(jvm, &error))
        fishhost::MessageBoxes::bindActivity(fishhost::InProcessJvm::vm());
    return error;
}

int run(const fishhost::Options& options) {
    std::string assets = options.assetsDir.empty() ? FISHGAME_DEFAULT_ASSETS : options.assetsDir;
    if (!readableFolder(assets)) return userError("cannot read the asset folder " + assets);
    std::vector<fishhost::ScriptLine> script;
    if (std::string error = loadScript(options.scriptFile, script); !error.empty()) return userError(error);

    eng::FileUtils::getInstance().setResourceRoot(assets);
    eng::FileUtils::getInstance().setWritablePath(fishhost::dataFolder(options));
    if (std::string error = startJava(assets, fishhost::dataFolder(options)); !error.empty())
        return userError(error);
    if (!options.serverHost.empty()) GetProject()->setLogonServer(options.serverHost, options.serverPort);
    int status = options.headless ? fishhost::runHeadless(options, std::move(script))
                                  : fishhost::runWindow(options, std::move(script));
    // After the run, so that a user error stays one line.
    if (status == 0) eng::Log::info("host: %s", fishhost::InProcessJvm::describeCost().c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Decoded pictures are large and short-lived (each goes to the driver's copy and is let
    // go): a fixed threshold keeps such blocks mapped on their own, so they go back to the
    // system when freed, instead of the threshold rising past them and the freed memory
    // staying resident in the heaps.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    fishhost::ParsedOptions parsed = fishhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return userError(parsed.error);
    if (parsed.options.help) {
        std::fputs(fishhost::usage().c_str(), stdout);
        return 0;
    }
    int status = run(parsed.options);
    eng::ResetRegistry::resetAll();
    return status;
}
