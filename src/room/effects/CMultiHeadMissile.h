#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

// Spears that grow from the node (placed at `centre`) towards each target at
// `speed` points per second: a head shows the leading part of the picture until
// the whole picture is out, and stops early where its target lies closer than
// the picture's length. Once the full length is out every head fades and the
// node removes itself a second later.
class CMultiHeadMissile : public eng::Node {
public:
    static constexpr int kFirstHeadTag = 100;

    static CMultiHeadMissile* create(const std::string& image, const eng::Vec2& centre,
                                     const std::vector<eng::Vec2>& targets, float speed);
    void play();
    void update(float dt) override;

    const std::vector<eng::Sprite*>& getHeads() const { return heads_; }
    bool isGrowing() const { return growing_; }

private:
    struct Head {
        eng::Vec2 direction;
        float limit = 0;  // the fraction of the picture's length at which it stops
    };

    CMultiHeadMissile() = default;
    void finish();

    std::vector<eng::Sprite*> heads_;  // children
    std::vector<Head> paths_;
    eng::Size picture_;
    float speed_ = 0;
    float elapsed_ = 0;
    bool growing_ = false;
};
