#include "scenes/RoomLoadingSeam.h"

#include "engine/base/ResetRegistry.h"

namespace {

RoomLoadingFactory gFactory = nullptr;

void resetFactory() {
    gFactory = nullptr;
}

// The loading layer's own factory, once that layer is in the tree:
//   auto* l = CLoadingResLayer::create(); if (!l) return nullptr;
//   l->setTouchPriority(touchPriority); l->setLobbyChange(lobbyChange); l->resources(); return l;
eng::Layer* makeDefault(int /*touchPriority*/, int /*lobbyChange*/) {
    return nullptr;
}

}  // namespace

eng::Layer* makeRoomLoadingLayer(int touchPriority, int lobbyChange) {
    return gFactory ? gFactory(touchPriority, lobbyChange) : makeDefault(touchPriority, lobbyChange);
}

void setRoomLoadingFactory(RoomLoadingFactory factory) {
    eng::ResetRegistry::add(&resetFactory);
    gFactory = factory;
}
