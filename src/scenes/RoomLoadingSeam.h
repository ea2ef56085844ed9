#pragma once

namespace eng {
class Layer;
}

// Where the lobby gets the room loading layer from: the layer made with the
// given touch priority and lobby-change value, its pictures already loading.
// Null when it cannot be made (its room is missing from the tips file).
eng::Layer* makeRoomLoadingLayer(int touchPriority, int lobbyChange);

// Makes the layer in place of the default (tests); reset with the process.
using RoomLoadingFactory = eng::Layer* (*)(int touchPriority, int lobbyChange);
void setRoomLoadingFactory(RoomLoadingFactory factory);
