#pragma once

#include <string>

namespace eng {
class Node;
}

// The layout name of a node, or null when the node is not one of the system's
// named widgets or layers.
const std::string* layoutNameOf(const eng::Node* node);
