#pragma once

#include <string>

#include "room/effects/OneShotEffect.h"

// Rings of blades that fly outwards from the node and fade: `piecesPerRing`
// blades per ring, `rings` rings, each ring turned by `ringTurn` degrees more and
// started `ringDelay` seconds later than the one before. A blade flies a distance
// of 0.75 to 1.25 times `reach` at `speed` points per second, slowing down.
class CBoomSword : public COneShotEffect {
public:
    // The blade picture; a picture that does not load gives an effect of no piece.
    static CBoomSword* create(const std::string& texture, int piecesPerRing, int rings, float reach,
                              float speed, float ringTurn, float ringDelay);
    void playBoom();

private:
    CBoomSword() = default;
    bool initSword(const std::string& texture, int piecesPerRing, int rings, float reach, float speed,
                   float ringTurn, float ringDelay);
};
