#pragma once

#include <random>
#include <string>

#include "engine/base/Geometry.h"
#include "room/effects/OneShotEffect.h"

// A burst of leaves and flowers from the node: `leafCount` leaves on three
// batches of pictures drawn from the leaf format ("%d" from 1 to `leafVariants`)
// and `flowerCount` flowers on ten batches of the flower format, thrown in
// random directions up to the larger side of `spread`; leaves rest and fade,
// flowers grow and fade.
class CBoomFlower : public COneShotEffect {
public:
    static CBoomFlower* create(const std::string& leafFormat, int leafVariants, int leafCount,
                               const std::string& flowerFormat, int flowerVariants, int flowerCount,
                               const eng::Size& spread);
    void playBoom();

private:
    CBoomFlower() : random_(std::random_device{}()) {}
    bool initFlower(const std::string& leafFormat, int leafVariants, int leafCount,
                    const std::string& flowerFormat, int flowerVariants, int flowerCount,
                    const eng::Size& spread);
    int nextInt(int modulus);
    float nextFraction();

    std::minstd_rand random_;
};
