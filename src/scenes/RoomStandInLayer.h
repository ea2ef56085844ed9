#pragma once

#include "engine/scene/Layer.h"

// What the "CGameLayer" target shows while the room controller is not built:
// the seated player sees the room's name over the sea; the back key stands up,
// closes the room connection and returns to the lobby.
class RoomStandInLayer : public eng::Layer {
public:
    static RoomStandInLayer* create();

    bool init() override;
    void keyBackClicked() override;

private:
    RoomStandInLayer() = default;
};
