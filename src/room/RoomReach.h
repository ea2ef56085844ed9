#pragma once

namespace eng {
class Node;
}

// How the room's parts reach what the room controller owns: the play field, the
// cannon layer, the effect sounds and the shake. Each is nothing (or does
// nothing) while no room is up.
namespace roomreach {

eng::Node* playField();
eng::Node* cannonLayer();
void playEffect(const char* path);
void shakeRoom();

}  // namespace roomreach
