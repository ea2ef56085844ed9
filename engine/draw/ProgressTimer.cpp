/*
 * Works out which part of a sprite a percentage uncovers and draws it as clipped convex polygons.
 * The geometry is laid out in the timer's content box, which setSprite() copies from the sprite,
 * and then cut to the rectangle the sprite's quad really covers. draw() fetches that quad afresh
 * and hands it to addBar() or addRadial(), which take texture coordinates from each clipped
 * point's place within it.
 */
#include "engine/draw/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    percentage_ = 0;
    return true;
}

// The content size is copied at this moment, and bar and sweep are measured against it, so a
// sprite that changes size later must be set again. Null is accepted and leaves an empty box.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    // Drawing takes its colour from the sprite's quad, so a colour kept only on this node would
    // not show.
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Rect ProgressTimer::getBarRect() const {
    const float alpha = percentage_ / 100.0f;
    // Along an axis with rate 1 the bar is alpha of the size; with rate 0 it is whole.
    const Vec2 extent(1 - barChangeRate_.x + barChangeRate_.x * alpha,
                      1 - barChangeRate_.y + barChangeRate_.y * alpha);
    // The uncovered gap is split in proportion to the midpoint. With width 200, midpoint x 0.5,
    // rate 1 and 25 percent, the extent is 0.25 and low is 0.375, so the bar runs from 75 to 125.
    // Midpoint 0 would grow it from the left edge.
    const Vec2 low(midpoint_.x * (1 - extent.x), midpoint_.y * (1 - extent.y));
    const Size& size = getContentSize();
    return Rect(low.x * size.width, low.y * size.height, extent.x * size.width, extent.y * size.height);
}

float ProgressTimer::getRadialSweep() const {
    const float sweep = 360.0f * percentage_ / 100.0f;
    return reverse_ ? -sweep : sweep;
}

}  // namespace eng

namespace eng {
namespace {

// The part of a convex polygon inside an axis-aligned rectangle (clipped edge by edge).
std::vector<Vec2> clipToRect(std::vector<Vec2> polygon, const Rect& rect) {
    struct Edge {
        int axis;  // 0: x, 1: y
        float limit;
        bool keepAbove;
    };
    const Edge edges[4] = {{0, rect.getMinX(), true},
                           {0, rect.getMaxX(), false},
                           {1, rect.getMinY(), true},
                           {1, rect.getMaxY(), false}};
    // Each pass keeps the part on the inner side of one edge and feeds the result to the next
    // pass.
    for (const Edge& e : edges) {
        auto coord = [&](Vec2 p) { return e.axis == 0 ? p.x : p.y; };
        auto inside = [&](Vec2 p) { return e.keepAbove ? coord(p) >= e.limit : coord(p) <= e.limit; };
        std::vector<Vec2> out;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                // One end is inside and the other is not, so their coordinates differ and the
                // division is never by zero.
                const float t = (e.limit - coord(a)) / (coord(b) - coord(a));
                out.push_back(a + (b - a) * t);
            }
        }
        polygon = std::move(out);
        if (polygon.empty()) break;
    }
    return polygon;
}

// Takes vertices 0 and 3 as opposite corners, the first being the origin.
Rect quadRect(const SpriteQuad& quad) {
    return Rect(quad.vertices[0],
                Size(quad.vertices[3].x - quad.vertices[0].x, quad.vertices[3].y - quad.vertices[0].y));
}

}  // namespace

Vec2 ProgressTimer::edgePoint(float degrees) const {
    const Size& size = getContentSize();
    const Vec2 mid(midpoint_.x * size.width, midpoint_.y * size.height);
    const float a = degreesToRadians(degrees);
    // Sine and cosine are swapped from the usual form so that 0 degrees points up and angles grow
    // clockwise; reversing mirrors x.
    const Vec2 dir(reverse_ ? -std::sin(a) : std::sin(a), std::cos(a));
    float t = std::numeric_limits<float>::max();
    // A ray nearly parallel to a side would divide by almost zero, so that side is left out.
    constexpr float kTiny = 1e-6f;
    if (dir.x > kTiny) t = std::min(t, (size.width - mid.x) / dir.x);
    if (dir.x < -kTiny) t = std::min(t, -mid.x / dir.x);
    if (dir.y > kTiny) t = std::min(t, (size.height - mid.y) / dir.y);
    if (dir.y < -kTiny) t = std::min(t, -mid.y / dir.y);
    // The nearest side reached decides. From the middle of a 100 by 100 box, 90 degrees gives t =
    // 50 and the point (100, 50).
    return mid + dir * t;
}

void ProgressTimer::addBar(GeometryBuffer& buffer, const Rect& shown, const QuadUv& uv, Color4B color) const {
    const Rect bar = getBarRect();
    const std::vector<Vec2> part =
        clipToRect({Vec2(bar.getMinX(), bar.getMinY()), Vec2(bar.getMaxX(), bar.getMinY()),
                    Vec2(bar.getMaxX(), bar.getMaxY()), Vec2(bar.getMinX(), bar.getMaxY())},
                   shown);
    // Fewer than three points enclose no area, as when bar and picture do not overlap.
    if (part.size() < 3) return;
    std::vector<Vec2> uvs;
    for (Vec2 p : part) uvs.push_back(uvAt(uv, shown, p));
    buffer.addConvex(part.data(), uvs.data(), part.size(), color);
}

void ProgressTimer::addRadial(GeometryBuffer& buffer, const Rect& shown, const QuadUv& uv,
                              Color4B color) const {
    const Size& size = getContentSize();
    const Vec2 mid(midpoint_.x * size.width, midpoint_.y * size.height);
    // The sign is dropped because reverse_ already mirrors the edge points and the corner angles.
    const float sweep = std::fabs(getRadialSweep());
    // The sweep's outline: twelve o'clock, every corner of the box it passes, its end.
    const Vec2 corners[4] = {Vec2(size.width, size.height), Vec2(size.width, 0), Vec2(0, 0),
                             Vec2(0, size.height)};
    std::vector<Vec2> outline = {edgePoint(0)};
    for (int i = 0; i < 4; ++i) {
        // Corners are visited in sweep order, so the outline needs no sorting. In a centred square
        // they lie at 45, 135, 225 and 315 degrees.
        const Vec2 c = reverse_ ? corners[3 - i] : corners[i];
        const Vec2 v = c - mid;
        float degrees = radiansToDegrees(std::atan2(reverse_ ? -v.x : v.x, v.y));
        // atan2 gives -180 to 180, while the sweep counts from 0 to 360.
        if (degrees < 0) degrees += 360;
        if (degrees < sweep) outline.push_back(c);
    }
    // At 25 percent of a centred 100 by 100 box the outline is (50, 100), (100, 100), (100, 50),
    // which makes two triangles.
    outline.push_back(edgePoint(sweep));
    // A fan of triangles about the midpoint, each cut to what the sprite shows.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const std::vector<Vec2> part = clipToRect({mid, outline[i], outline[i + 1]}, shown);
        if (part.size() < 3) continue;
        std::vector<Vec2> uvs;
        for (Vec2 p : part) uvs.push_back(uvAt(uv, shown, p));
        buffer.addConvex(part.data(), uvs.data(), part.size(), color);
    }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    const SpriteQuad quad = sprite_->getQuad();
    const Rect shown = quadRect(quad);
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    GeometryBuffer buffer;
    buffer.setTransform(nodeToWorld);
    if (type_ == Type::BAR) {
        addBar(buffer, shown, quad.texCoords, quad.color);
    } else if (percentage_ >= 100) {
        // A full sweep uncovers the whole picture, so one quad replaces the fan.
        buffer.addQuad(shown, quad.texCoords, quad.color);
    } else {
        addRadial(buffer, shown, quad.texCoords, quad.color);
    }
    buffer.draw(renderer, sprite_->getTexture(), sprite_->getBlendFunc());
}

}  // namespace eng
