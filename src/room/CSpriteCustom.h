#pragma once

#include <string>

#include "engine/draw/Sprite.h"

// A sprite whose blending follows its texture: premultiplied alpha blends
// (ONE, ONE_MINUS_SRC_ALPHA) with the colour scaled by the opacity; straight
// alpha blends additively (SRC_ALPHA, ONE) with the colour as it is.
class CSpriteCustom : public eng::Sprite {
public:
    // Null when the picture cannot be loaded.
    static CSpriteCustom* create(const std::string& file);

    void setTexture(eng::Texture2D* texture) override;
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override;

protected:
    CSpriteCustom() = default;

private:
    void updateBlendFunc();

    bool opacityModifyRGB_ = false;
};
