#pragma once

#include <string>
#include <vector>

#include "host/core/Options.h"
#include "host/core/Script.h"

namespace fishhost {

// A whole run; the exit status, with a one-line "fishgame: ..." on stderr when it is 1.
int runHeadless(const Options& options, std::vector<ScriptLine> script);
int runWindow(const Options& options, std::vector<ScriptLine> script);

// Prints the one-line message of a user error and gives exit status 1.
int userError(const std::string& message);

}  // namespace fishhost
