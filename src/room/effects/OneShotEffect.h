#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

// A fixed spread of 1000 values in [0, 1), read by index (taken modulo 1000), for
// effects whose pieces must fall the same way every time.
float fast_rand_0_1(size_t index);

// An effect of several pieces that removes itself from its parent once the
// last piece has called PostEffect. An effect that starts with no piece at all
// removes itself when it is played.
class COneShotEffect : public eng::Node {
public:
    int getPiecesLeft() const { return piecesLeft_; }
    // One piece has finished.
    void PostEffect();

protected:
    // A piece (a node of this effect's subtree) and the action it runs when the
    // effect starts; the action ends with PostEffect.
    void addPiece(eng::Node* piece, eng::Action* action);
    // Runs every piece's action; without a piece the effect removes itself.
    void startPieces();
    // A piece that could not be shown counts as finished at once.
    void setPieces(int count) { piecesLeft_ = count; }

private:
    int piecesLeft_ = 0;
    std::vector<std::pair<eng::Node*, eng::RefPtr<eng::Action>>> pieces_;
};
