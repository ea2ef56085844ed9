/*
 * Makes the room loading layer through gFactory when one is set, otherwise through makeDefault.
 */
#include "scenes/RoomLoadingSeam.h"

#include "engine/base/ResetRegistry.h"
#include "scenes/CLoadingResLayer.h"

namespace {

RoomLoadingFactory gFactory = nullptr;

void resetFactory() {
    gFactory = nullptr;
}

eng::Layer* makeDefault(int touchPriority, int lobbyChange) {
    CLoadingResLayer* layer = CLoadingResLayer::create();
    if (!layer) return nullptr;
    layer->setTouchPriority(touchPriority);
    layer->setLobbyChange(lobbyChange);
    // Called after both setters, so the layer already holds its priority and lobby-change value
    // when loading starts.
    layer->resources();
    return layer;
}

}  // namespace

eng::Layer* makeRoomLoadingLayer(int touchPriority, int lobbyChange) {
    return gFactory ? gFactory(touchPriority, lobbyChange) : makeDefault(touchPriority, lobbyChange);
}

void setRoomLoadingFactory(RoomLoadingFactory factory) {
    // Registers the reset that clears gFactory, after which makeDefault is used again.
    eng::ResetRegistry::add(&resetFactory);
    gFactory = factory;
}
