#pragma once

#include <string>

namespace eng {
class Node;
}

// One widget the first reader made below the root panel, in reading order.
// Entries are copied by value; the node is not retained by the entry.
struct ParseLayerMap {
    std::string name;
    eng::Node* node = nullptr;
    std::string parentName;  // empty directly under the root panel
    std::string normalFile;
    std::string pressedFile;
    std::string disabledFile;
    std::string scale9File;
    std::string kind;  // "Button", "Label", "ImageView-1", "Panel3", ...
};
