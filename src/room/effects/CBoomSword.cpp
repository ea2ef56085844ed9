/*
 * Builds hidden blades in one batch and hands the base class a ready sequence for each, which
 * waits there until playBoom starts them together. A ring's number sets its start delay and extra
 * turn. Sizes and distances are read from a fixed table by blade index, so equal arguments give an
 * equal burst. Each sequence ends in PostEffect, and the last report removes the effect.
 */
#include "room/effects/CBoomSword.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "room/MathAide.h"

namespace {

constexpr int kMaxPieces = 4096;
constexpr float kFadeSeconds = 2;

}  // namespace

CBoomSword* CBoomSword::create(const std::string& texture, int piecesPerRing, int rings, float reach,
                               float speed, float ringTurn, float ringDelay) {
    auto* sword = new CBoomSword();
    if (!sword->initSword(texture, piecesPerRing, rings, reach, speed, ringTurn, ringDelay)) {
        delete sword;
        return nullptr;
    }
    return static_cast<CBoomSword*>(sword->autorelease());
}

bool CBoomSword::initSword(const std::string& texture, int a, int b, float reach, float speed, float ringTurn,
                           float ringDelay) {
    if (!init()) return false;
    // Dividing kMaxPieces by b tests the product without overflowing: with 10 rings the limit is
    // 4096 / 10 = 409 blades per ring. Refused arguments still return true, so the caller gets an
    // effect without pieces, which removes itself when played.
    if (a <= 0 || b <= 0 || a > kMaxPieces / b || !(speed > 0)) return true;
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create(texture, static_cast<unsigned>(a * b));
    if (!batch) return true;
    addChild(batch);
    for (int i = 0; i < b; ++i) {
        for (int j = 0; j < a; ++j) {
            const int index = i * a + j;
            const float theta =
                static_cast<float>(j) * 360.0f / static_cast<float>(a) + static_cast<float>(i) * ringTurn;
            const float distance = reach * (0.75f + 0.5f * fast_rand_0_1(static_cast<size_t>(index + 1)));
            // Sprite rotation runs clockwise but the position angle anticlockwise, hence the minus
            // sign. With 8 blades per ring and a ringTurn of 10, blade 2 of ring 1 has theta 90 +
            // 10 = 100 and flies along -100 degrees.
            const int back = static_cast<int>(-theta);
            eng::Sprite* blade = eng::Sprite::createWithTexture(batch->getTexture());
            blade->setScale(fast_rand_0_1(static_cast<size_t>(index)) + 0.5f);
            blade->setVisible(false);
            blade->setRotation(theta);
            blade->setTag(index);
            batch->addChild(blade);
            addPiece(
                blade,
                eng::Sequence::create(
                    {eng::DelayTime::create(static_cast<float>(i) * ringDelay), eng::Show::create(),
                     eng::EaseSineOut::create(eng::MoveTo::create(
                         distance / speed, {distance * fast_cos(back), distance * fast_sin(back)})),
                     eng::FadeOut::create(kFadeSeconds), eng::CallFunc::create([this] { PostEffect(); })}));
        }
    }
    return true;
}

void CBoomSword::playBoom() {
    startPieces();
}
