// fishserver: the emulated login and room servers on loopback ports.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "server/FishServer.h"
#include "server/transport/ServerLog.h"

namespace {

// A signal handler gets nothing but the signal number, so it reaches the server through this
// pointer. It is null outside the stretch of main() in which a signal may stop the server.
fishserver::FishServer* g_server = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
}

void usage() {
    std::fprintf(stderr,
                 "usage: fishserver [--config FILE] [--database FILE] [--login-port N] [--paths FILE]\n"
                 "                  [--log-level debug|info|warning|error] [--dump-packets]\n"
                 "                  [--ledger FILE] [--game-fault NAME=VALUE]...\n"
                 "game faults:");
    // A string_view need not end in a null character, so each name is printed with an explicit
    // length.
    for (std::string_view name : fishserver::gameFaultNames())
        std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    std::fprintf(stderr, "\n");
}

// Applies the command line over the configuration; false on a bad option.
bool parseArguments(int argc, char** argv, fishserver::ServerConfig& config) {
    std::vector<std::string> faults;  // applied over whatever configuration file comes
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value option standing last matches no branch below and falls to the final else, so a
        // lone "--config" ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--config" && hasValue) {
            std::string error;
            if (!fishserver::loadConfigFile(argv[++i], config, error)) {
                std::fprintf(stderr, "fishserver: %s\n", error.c_str());
                return false;
            }
        } else if (arg == "--database" && hasValue) {
            config.database = argv[++i];
        } else if (arg == "--login-port" && hasValue) {
            config.loginPort = static_cast<uint16_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--paths" && hasValue) {
            config.traceFile = argv[++i];
        } else if (arg == "--log-level" && hasValue) {
            if (!fishserver::parseLogLevel(argv[++i], config.logLevel)) return false;
        } else if (arg == "--dump-packets") {
            config.dumpPackets = true;
        } else if (arg == "--ledger" && hasValue) {
            config.ledgerFile = argv[++i];
        } else if (arg == "--game-fault" && hasValue) {
            faults.emplace_back(argv[++i]);
        } else {
            return false;
        }
    }
    // Faults wait until all arguments are read, because only then is the list of rooms final; a
    // --config after a --game-fault still gets that fault.
    for (const std::string& fault : faults) {
        std::string error;
        // The command line is for every room, those with faults of their own too.
        bool ok = fishserver::setGameFault(config.gameFaults, fault, error);
        // Rooms without a fault set of their own are skipped. After the first failure nothing more
        // is applied, so the error text stays that of the failure.
        for (auto& room : config.rooms) {
            if (ok && room.gameFaults) ok = fishserver::setGameFault(*room.gameFaults, fault, error);
        }
        if (!ok) {
            std::fprintf(stderr, "fishserver: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the server cannot open and 0 after a stop.
int main(int argc, char** argv) {
    fishserver::ServerConfig config = fishserver::defaultConfig();
    if (!parseArguments(argc, argv, config)) {
        usage();
        return 2;
    }
    // Set before the server is constructed, so that messages from its construction and opening
    // already follow the level.
    fishserver::ServerLog::setLevel(config.logLevel);
    fishserver::FishServer server(config);
    if (!server.open()) {
        fishserver::ServerLog::error("start-up failed");
        return 1;
    }
    // Assigned before the handlers are installed, so the first signal they catch already finds the
    // server.
    g_server = &server;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Writing to a connection the peer has closed would otherwise end the process; with the signal
    // ignored the write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);
    std::printf("%s\n", server.portsLine().c_str());
    // Output to a pipe or file is buffered, so without the flush a program waiting for the ports
    // line would not see it before run() takes over.
    std::fflush(stdout);
    server.run();
    // The server is destroyed when main() returns; clearing the pointer first turns a late signal
    // into a no-op.
    g_server = nullptr;
    fishserver::ServerLog::info("stopped");
    return 0;
}
