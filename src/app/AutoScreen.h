#pragma once

#include "engine/base/Geometry.h"

// Fits the fixed design canvas to the device screen without bars or distortion:
// the axis that needs the smaller scale keeps its design length and the other
// one grows to the screen's aspect ratio. Set once at launch.
class CAutoScreen {
public:
    // Reads the director's frame size and sets its design resolution (no-border
    // policy) to the stretched canvas, and its content scale factor to 1.
    static void SetSceneResolute(float width, float height);
    // Back to the values before any fit (zero sizes): what a fresh process has.
    static void reset();

    static eng::Size sceneResolute;    // the design canvas, 1024 x 640
    static eng::Size sceneSize;        // the canvas stretched to the screen's aspect ratio
    static bool m_bKeepResoulteWidth;  // the width was kept and the height stretched
    static float sceneScale;           // how much the stretched axis grew (1 or more)
};
