/*
 * Counts the running pieces of an effect and takes the effect off its parent when the count
 * reaches zero. addPiece stores actions and raises the count, startPieces launches them, and
 * PostEffect lowers it; calls beyond zero are ignored. The table of spread values is computed at
 * compile time.
 */
#include "room/effects/OneShotEffect.h"

#include <array>
#include <cstdint>

namespace {

constexpr size_t kSpread = 1000;

constexpr std::array<float, kSpread> makeSpread() {
    std::array<float, kSpread> values{};
    uint32_t state = 2463534242u;
    for (float& value : values) {
        // xorshift32: a uniform spread, the same on every build
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the quotient stays below 1.
        value = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    return values;
}

constexpr std::array<float, kSpread> kValues = makeSpread();

}  // namespace

float fast_rand_0_1(size_t index) {
    return kValues[index % kSpread];
}

void COneShotEffect::PostEffect() {
    if (piecesLeft_ <= 0) return;
    if (--piecesLeft_ == 0) removeFromParent();
}

void COneShotEffect::addPiece(eng::Node* piece, eng::Action* action) {
    pieces_.emplace_back(piece, eng::RefPtr<eng::Action>(action));
    ++piecesLeft_;
}

void COneShotEffect::startPieces() {
    if (piecesLeft_ <= 0) {
        removeFromParent();
        return;
    }
    std::vector<std::pair<eng::Node*, eng::RefPtr<eng::Action>>> pieces;
    pieces.swap(pieces_);
    for (auto& [piece, action] : pieces) piece->runAction(action.get());
}
