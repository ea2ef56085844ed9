#pragma once

#include <string>

// One text of a string file (a property list of key and text): read each time,
// so an edited file shows at once. Empty when the file or the key is missing.
std::string stringFileText(const std::string& file, const std::string& key);
