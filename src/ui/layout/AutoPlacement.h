#pragma once

#include <string>

#include "engine/base/Geometry.h"

// How the scene fits the screen, as the screen adaptation computed it at start-up.
struct ScreenFit {
    eng::Size sceneSize{1024, 640};  // design canvas stretched to the screen's aspect
    float sceneScale = 1;            // how much the stretched axis grew
    bool keepWidth = false;          // true: the width was kept and the height stretched
    eng::Size winSize{1024, 640};    // the director's window size (equals the scene size)
};

// The part of a node that placement reads and changes.
struct PlacementGeometry {
    eng::Vec2 position;
    eng::Vec2 anchorPoint;
    eng::Size contentSize;
    float scaleX = 1;
    float scaleY = 1;
};

// Which reader places: only the second one knows the "as_" prefix.
enum class PlacementFlavour { Classic, Extended };

// Offset that centres the design canvas (w, h) in the scene: ((W - w) / 2, (H - h) / 2).
eng::Vec2 centringOffset(const ScreenFit& fit, eng::Size design);

// Moves, stretches or scales a node by the prefix of its layout name so that
// widgets meant for the screen's edges reach the real edges. `design` is the
// layout file's design size; `isScale9` tells whether the node is a nine-patch.
// Returns false when no prefix matched (the geometry is left as it was).
bool placeByName(const std::string& name, PlacementGeometry& geometry, const ScreenFit& fit, eng::Size design,
                 bool isScale9, PlacementFlavour flavour);

// The centre correction of the bar prefixes: a bar anchored at (0, 0) that was
// widened moves left by half its growth, so it grows equally to both sides.
void applyCentreCorrection(PlacementGeometry& geometry);
