#pragma once

#include <string>

#include "media/GameSoundManager.h"

namespace eng {
class Node;
}

// How the room's parts reach the play field, the cannon layer, the effect sounds
// and the shake. The field and the layer are none, and the shake does nothing,
// while no room is up.
namespace roomreach {

eng::Node* playField();
eng::Node* cannonLayer();
void playEffect(const std::string& path, int action = GameSoundManager::kPlayEffect);
void shakeRoom();

}  // namespace roomreach
