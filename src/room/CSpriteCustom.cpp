/*
 * Draws a sprite whose blend function follows the alpha format of its texture. updateBlendFunc
 * runs at creation and after every setTexture, and draw relies on the flag it leaves behind.
 */
#include "room/CSpriteCustom.h"

#include "engine/render/GeometryBuffer.h"

CSpriteCustom* CSpriteCustom::create(const std::string& file) {
    auto* sprite = new CSpriteCustom();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->updateBlendFunc();
    return static_cast<CSpriteCustom*>(sprite->autorelease());
}

void CSpriteCustom::setTexture(eng::Texture2D* texture) {
    // The base class must take the texture first, since updateBlendFunc reads it back through
    // getTexture.
    eng::Sprite::setTexture(texture);
    updateBlendFunc();
}

void CSpriteCustom::updateBlendFunc() {
    eng::Texture2D* texture = getTexture();
    // No texture counts as straight alpha and so blends additively.
    opacityModifyRGB_ = texture && texture->hasPremultipliedAlpha();
    setBlendFunc(opacityModifyRGB_ ? eng::BlendFunc::alphaPremultiplied() : eng::BlendFunc::additive());
}

void CSpriteCustom::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    if (getTextureRect().size.width <= 0 || getTextureRect().size.height <= 0) return;
    // A copy, so the scaling below does not build up from frame to frame.
    eng::SpriteQuad quad = getQuad();
    if (opacityModifyRGB_) {
        // With opacity 128, a red of 200 becomes 200 * 128 / 255 = 100.39, cut to 100.
        const float alpha = quad.color.a / 255.0f;
        quad.color.r = static_cast<uint8_t>(quad.color.r * alpha);
        quad.color.g = static_cast<uint8_t>(quad.color.g * alpha);
        quad.color.b = static_cast<uint8_t>(quad.color.b * alpha);
    }
    eng::drawQuad(renderer, getTexture(), getBlendFunc(), nodeToWorld, quad.vertices, quad.texCoords,
                  {quad.color, quad.color, quad.color, quad.color});
}
