/*
 * Builds a burst of leaf and flower sprites that fly out from the centre, linger and fade. All the
 * work is done in create: it makes the batch nodes, fills them with randomly placed pieces and
 * registers each piece with its action sequence through addPiece. playBoom comes afterwards and
 * starts the registered pieces. Each sequence ends by calling PostEffect, so that runs once per
 * finished piece, not once per burst.
 */
#include "room/effects/CBoomFlower.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "room/MathAide.h"

namespace {

constexpr int kLeafBatches = 3;
constexpr int kFlowerBatches = 10;
// Limits leaves and flowers separately, so one burst holds at most 4096 pieces.
constexpr int kMaxPieces = 2048;

// The picture of a variant: the format's one "%d" filled in.
std::string variant(const std::string& format, int number) {
    // Only the first "%d" is replaced; a format without one is used unchanged, so its variants all
    // share one picture.
    const size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
}

}  // namespace

CBoomFlower* CBoomFlower::create(const std::string& leafFormat, int leafVariants, int leafCount,
                                 const std::string& flowerFormat, int flowerVariants, int flowerCount,
                                 const eng::Size& spread) {
    auto* flower = new CBoomFlower();
    if (!flower->initFlower(leafFormat, leafVariants, leafCount, flowerFormat, flowerVariants, flowerCount,
                            spread)) {
        // Deleted directly, since a flower that failed to initialise has not yet been given to
        // autorelease.
        delete flower;
        return nullptr;
    }
    return static_cast<CBoomFlower*>(flower->autorelease());
}

// A modulus of 0 or less gives 0 without a division by zero, and without advancing the generator.
int CBoomFlower::nextInt(int modulus) {
    return modulus > 0 ? static_cast<int>(random_() % static_cast<unsigned>(modulus)) : 0;
}

float CBoomFlower::nextFraction() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

bool CBoomFlower::initFlower(const std::string& leafFormat, int leafVariants, int leafCount,
                             const std::string& flowerFormat, int flowerVariants, int flowerCount,
                             const eng::Size& spread) {
    if (!init()) return false;
    leafCount = std::clamp(leafCount, 0, kMaxPieces);
    flowerCount = std::clamp(flowerCount, 0, kMaxPieces);
    // Variants are numbered from 1: with 4 of them nextInt gives 0 .. 3 and the pictures are 1 ..
    // 4. Each batch draws its own, so pictures can repeat. A batch that cannot be created is
    // skipped, which leaves the list shorter or even empty.
    auto batches = [&](const std::string& format, int variants, int count, int number) {
        std::vector<eng::SpriteBatchNode*> made;
        for (int i = 0; i < number; ++i) {
            eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create(
                variant(format, nextInt(variants) + 1), static_cast<unsigned>(std::max(count, 1)));
            if (!batch) continue;
            batch->setAnchorPoint({0.5f, 0.5f});
            addChild(batch);
            made.push_back(batch);
        }
        return made;
    };
    const std::vector<eng::SpriteBatchNode*> leaves =
        batches(leafFormat, leafVariants, leafCount, kLeafBatches);
    const std::vector<eng::SpriteBatchNode*> flowers =
        batches(flowerFormat, flowerVariants, flowerCount, kFlowerBatches);
    // The longer side of the spread is the greatest throw distance: for 300 x 200, a fraction of
    // 0.5 lands a piece 150 from the centre in any direction.
    const float reach = std::max(spread.width, spread.height);
    auto throwPiece = [&](const std::vector<eng::SpriteBatchNode*>& from, int tag, float baseScale,
                          eng::FiniteTimeAction* middle) {
        // The random draws come in the same order whether or not the batch loaded.
        const int pick = nextInt(from.empty() ? 1 : static_cast<int>(from.size()));
        const int direction = nextInt(360);
        const float distance = reach * nextFraction();
        // Leaves start at a scale of 0.5 to 0.8 and flowers at 0.2 to 0.5; a flower at 0.5 then
        // grows by 1.6 to 0.8.
        const float scale = baseScale + 0.3f * nextFraction();
        if (from.empty()) return;
        eng::SpriteBatchNode* batch = from[static_cast<size_t>(pick)];
        eng::Sprite* piece = eng::Sprite::createWithTexture(batch->getTexture());
        piece->setScale(scale);
        piece->setTag(tag);
        batch->addChild(piece);
        addPiece(piece,
                 eng::Sequence::create(
                     {eng::EaseSineOut::create(eng::MoveTo::create(
                          1, {distance * fast_cos(direction), distance * fast_sin(direction)})),
                      middle, eng::FadeOut::create(2), eng::CallFunc::create([this] { PostEffect(); })}));
    };
    // Tags run on from leaves to flowers, so they stay unique within the burst: after 10 leaves
    // the first flower has tag 10. A leaf waits for the 2 seconds in which a flower grows, so both
    // kinds last 1 + 2 + 2 = 5 seconds.
    for (int k = 0; k < leafCount; ++k) throwPiece(leaves, k, 0.5f, eng::DelayTime::create(2));
    for (int k = 0; k < flowerCount; ++k)
        throwPiece(flowers, leafCount + k, 0.2f, eng::ScaleBy::create(2, 1.6f));
    return true;
}

void CBoomFlower::playBoom() {
    startPieces();
}
