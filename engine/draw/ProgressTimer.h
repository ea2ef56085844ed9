#pragma once

#include "engine/actions/ActionProgress.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/scene/Node.h"

namespace eng {

// Shows part of a sprite by a percentage: as a bar growing from the midpoint
// along the axes the change rate selects, or as a radial sweep clockwise from
// twelve o'clock around the midpoint (counter-clockwise when reversed). The
// timer's colour and opacity are its sprite's. Progress actions drive it.
class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // Fractions of the content size, clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar only: 1 on an axis grows the bar along it, 0 keeps it full on that axis.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setReverseProgress(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // The shown part of a bar in the node's space.
    Rect getBarRect() const;
    // The radial sweep in degrees, positive clockwise.
    float getRadialSweep() const;

    // The shown part of the sprite (bar rectangle or radial sector, within what
    // the sprite shows) with the sprite's texture, colour, opacity and blend.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void addBar(GeometryBuffer& buffer, const Rect& shown, const QuadUv& uv, Color4B color) const;
    void addRadial(GeometryBuffer& buffer, const Rect& shown, const QuadUv& uv, Color4B color) const;
    // Where the ray from the midpoint at `degrees` (clockwise from twelve
    // o'clock, or counter-clockwise when reversed) leaves the content box.
    Vec2 edgePoint(float degrees) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace eng
