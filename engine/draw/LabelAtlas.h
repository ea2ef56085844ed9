#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

// One character cell to draw: its rectangle in the map picture and its
// lower-left corner in the label.
struct AtlasCellQuad {
    Rect textureRect;
    Vec2 position;
};

// Text drawn from a character map: a picture of equal cells, row by row,
// starting with `startCharMap`. Every byte of the text is one cell; the content
// size is (bytes x item width, item height).
class LabelAtlas : public Node {
public:
    ENG_CREATE_FUNC(LabelAtlas)
    // A missing map picture gives a label without a texture (and a log line);
    // its size still follows the text.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, float itemWidth,
                              float itemHeight, unsigned startCharMap);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, float itemWidth,
                        float itemHeight, unsigned startCharMap);
    bool initWithString(const std::string& text, Texture2D* texture, float itemWidth, float itemHeight,
                        unsigned startCharMap);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }
    float getItemWidth() const { return itemWidth_; }
    float getItemHeight() const { return itemHeight_; }
    unsigned getStartCharMap() const { return startCharMap_; }
    size_t getCapacity() const { return quads_.capacity(); }
    const std::vector<AtlasCellQuad>& getQuads() const { return quads_; }
    // Every cell from the map as one draw, in the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateQuads();

    std::string text_;
    RefPtr<Texture2D> texture_;
    float itemWidth_ = 0;
    float itemHeight_ = 0;
    unsigned startCharMap_ = 0;
    std::vector<AtlasCellQuad> quads_;
};

}  // namespace eng
