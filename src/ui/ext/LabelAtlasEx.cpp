/*
 * Makes an empty autoreleased label that setMapFile later fills.
 */
#include "ui/ext/LabelAtlasEx.h"

#include "engine/draw/TextureCache.h"

LabelAtlasEx* LabelAtlasEx::createEx() {
    auto* label = new LabelAtlasEx();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void LabelAtlasEx::setMapFile(const std::string& text, const std::string& mapFile, float itemWidth,
                              float itemHeight, unsigned firstCharacter) {
    // An empty name skips only the loading; the label is still initialised again with the text and
    // sizes given.
    if (!mapFile.empty()) eng::TextureCache::getInstance().addImage(mapFile);
    initWithString(text, mapFile, itemWidth, itemHeight, firstCharacter);
}
