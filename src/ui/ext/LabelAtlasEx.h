#pragma once

#include <string>

#include "engine/draw/LabelAtlas.h"
#include "ui/layout/CSpriteUIJsonData.h"

// A character-map label that carries a layout name.
class LabelAtlasEx : public eng::LabelAtlas, public CSpriteUIJsonData {
public:
    static LabelAtlasEx* createEx();

    // Loads the map picture into the texture cache and shows the text with it.
    void setMapFile(const std::string& text, const std::string& mapFile, float itemWidth, float itemHeight,
                    unsigned firstCharacter);

    LabelAtlasEx() = default;
};
