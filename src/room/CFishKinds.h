#pragma once

#include <array>
#include <cstdint>

#include "engine/base/RefPtr.h"
#include "room/CFish.h"

namespace eng {
class LabelAtlas;
}

// The fish kinds with a structure of their own. Each has the constructor
// arguments of CFish::fish; null for a kind outside 0 .. 40.
#define FISH_KIND_CREATE(Class)                                                                           \
    static Class* create(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight, \
                         float fifth, int32_t style, uint16_t zOrder);

// Kind 20: the boss whose multiple grows with hits, shown over it.
class CFishBdn : public CFish {
public:
    FISH_KIND_CREATE(CFishBdn)
    void setFishMultiple(int32_t multiple) override;
    void FlipY(bool flip) override;
    eng::LabelAtlas* getMultipleLabel() const { return multipleLabel_.get(); }

protected:
    void setFishAnimate() override;

private:
    CFishBdn() = default;
    eng::RefPtr<eng::LabelAtlas> multipleLabel_;
};

// Kind 21: catching it freezes the room; turns whole rather than mirroring.
class CFishFrozen : public CFish {
public:
    FISH_KIND_CREATE(CFishFrozen)
    void autoFlip() override;

private:
    CFishFrozen() = default;
};

// Kind 22: the area bomb, a sweep of the fish in its box.
class CFishAreaBomb : public CFish {
public:
    FISH_KIND_CREATE(CFishAreaBomb)
    void autoFlip() override;

private:
    CFishAreaBomb() = default;
};

// Kind 23: the spinning star whose catch sweeps every fish on screen; its look
// is the first frame of its death sheet, turning.
class CFish24 : public CFish {
public:
    FISH_KIND_CREATE(CFish24)

protected:
    void setFishAnimate() override;
    void runDeath(uint16_t seat) override;

private:
    CFish24() = default;
};

// Kinds 24 .. 29: three or four small fish on spinning dishes.
class CFishSanSi : public CFish {
public:
    static constexpr int kMaxDishes = 4;

    FISH_KIND_CREATE(CFishSanSi)
    void FlipY(bool flip) override;
    int getDishCount() const { return dishCount_; }
    eng::Sprite* getDish(int i) const { return i >= 0 && i < dishCount_ ? dishes_[i] : nullptr; }
    eng::Sprite* getSmallFish(int i) const { return i >= 0 && i < dishCount_ ? smallFish_[i] : nullptr; }

protected:
    void setFishAnimate() override;
    void runDeath(uint16_t seat) override;

private:
    CFishSanSi() = default;

    eng::RefPtr<CResAnimate> dishRecord_;
    eng::RefPtr<CResAnimate> smallLive_;
    eng::RefPtr<CResAnimate> smallDeath_;
    int dishCount_ = 0;
    std::array<eng::Sprite*, kMaxDishes> dishes_{};  // children
    std::array<eng::Sprite*, kMaxDishes> smallFish_{};
};

// Kinds 30 .. 39: a king, a fish of kind (kind - 30) inside a spinning halo,
// whose catch sweeps every fish of that kind.
class CFishKing : public CFish {
public:
    FISH_KIND_CREATE(CFishKing)
    void FlipY(bool flip) override;
    eng::Sprite* getHalo() const { return halo_; }
    eng::Sprite* getInnerFish() const { return inner_; }

protected:
    void setFishAnimate() override;
    void runDeath(uint16_t seat) override;

private:
    CFishKing() = default;

    eng::RefPtr<CResAnimate> haloRecord_;
    eng::Sprite* halo_ = nullptr;  // children
    eng::Sprite* inner_ = nullptr;
};

// Kind 40: the prize fish; caught, it shines, bounces and flies to the
// winner's cannon.
class CFishPrize : public CFish {
public:
    FISH_KIND_CREATE(CFishPrize)
    eng::LabelAtlas* getTicketLabel() const { return ticketLabel_.get(); }

protected:
    void setFishAnimate() override;
    void runDeath(uint16_t seat) override;

private:
    CFishPrize() = default;

    eng::RefPtr<eng::LabelAtlas> ticketLabel_;
};

#undef FISH_KIND_CREATE
