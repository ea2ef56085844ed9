/*
 * Finds a node's layout name by trying two interfaces in turn and returns the string's address
 * without copying.
 */
#include "ui/layout/LayoutName.h"

#include "engine/scene/Node.h"
#include "ui/widgets/CSpriteInterface.h"

const std::string* layoutNameOf(const eng::Node* node) {
    if (auto* widget = dynamic_cast<const CSpriteInterface*>(node)) return &widget->getJsonName();
    if (auto* named = dynamic_cast<const CSpriteUIJsonData*>(node)) return &named->getJsonName();
    return nullptr;
}
