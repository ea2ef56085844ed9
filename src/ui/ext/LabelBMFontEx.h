#pragma once

#include "engine/draw/LabelBMFont.h"
#include "ui/layout/CSpriteUIJsonData.h"

// A bitmap-font label that carries a layout name.
class LabelBMFontEx : public eng::LabelBMFont, public CSpriteUIJsonData {
public:
    // Empty and initialised, without a font.
    static LabelBMFontEx* labelBMFontcreateEx();

    LabelBMFontEx() = default;
};
