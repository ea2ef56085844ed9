#pragma once

#include "ui/layout/AutoPlacement.h"

// The scene fit that placement uses, as the start-up's screen adaptation
// computed it; the plain design canvas before that has run.
ScreenFit currentScreenFit();
