// fishgame: the desktop host. See --help.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProjectDefine.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/FileUtils.h"
#include "host/core/Host.h"
#include "host/core/Options.h"
#include "host/core/Run.h"
#include "host/core/Script.h"

// D-Bus (which SDL's video uses) keeps allocations it never frees; not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using fishhost::userError;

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

int run(const fishhost::Options& options) {
    std::string assets = options.assetsDir.empty() ? FISHGAME_DEFAULT_ASSETS : options.assetsDir;
    if (!readableFolder(assets)) return userError("cannot read the asset folder " + assets);
    std::vector<fishhost::ScriptLine> script;
    if (std::string error = loadScript(options.scriptFile, script); !error.empty()) return userError(error);

    eng::FileUtils::getInstance().setResourceRoot(assets);
    eng::FileUtils::getInstance().setWritablePath(fishhost::dataFolder(options));
    if (!options.serverHost.empty()) GetProject()->setLogonServer(options.serverHost, options.serverPort);
    return options.headless ? fishhost::runHeadless(options, std::move(script))
                            : fishhost::runWindow(options, std::move(script));
}

}  // namespace

int main(int argc, char** argv) {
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
