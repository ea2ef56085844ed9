/*
 * Builds layers that fill their content rectangle with one untextured quad, coloured per corner.
 * Both classes share LayerColor::draw, which asks the virtual cornerColors for the four colours,
 * so the gradient differs only in what it stores and how it works out those corners. The colours
 * are computed on each draw from the displayed colour and opacity, so fades and cascaded tints
 * need no extra update.
 */
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {
namespace {

// Allocates, initialises and autoreleases a layer; the argument list picks the initWithColor
// overload. A layer whose init fails was not yet autoreleased, so it is deleted directly and the
// caller gets null.
template <typename T, typename... Args>
T* made(Args&&... args) {
    auto* layer = new T();
    if (!layer->initWithColor(std::forward<Args>(args)...)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

LayerColor* LayerColor::create(const Color4B& color) {
    return made<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return made<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the size to the window's, so it has to run before the requested size is set
    // below.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

std::array<Color4B, 4> LayerColor::cornerColors() const {
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    return {color, color, color, color};
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    drawQuad(renderer, nullptr, blendFunc_, nodeToWorld,
             {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}, {},
             cornerColors());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return made<LayerGradient>(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return made<LayerGradient>(start, end, vector);
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    endColor_ = {end.r, end.g, end.b};
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    // The start colour lives in the node colour. The node opacity starts at 255 because it scales
    // both ends later; passing start.a here would apply the start opacity twice.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

}  // namespace eng

namespace eng {
namespace {

// Blends one channel, rounding to nearest. The difference is taken as int, so a falling channel
// works: from 200 to 100 at t = 0.25 gives 175.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (to - from) * std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace

std::array<Color4B, 4> LayerGradient::cornerColors() const {
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Color3B start = getDisplayedColor();
    const Color4B s(start, static_cast<uint8_t>(std::lround(startOpacity_ * opacity)));
    const Color4B e(endColor_, static_cast<uint8_t>(std::lround(endOpacity_ * opacity)));
    const float length = vector_.length();
    // A zero vector has no direction to normalise; the layer is filled with the start colour.
    if (length <= 0) return {s, s, s, s};
    const Vec2 u = vector_ / length;
    // Corners at (+-1, +-1); how far each lies along u, scaled so that the
    // farthest corners reach +-1 (compressed) or the diagonal does (not).
    const float reach = compressed_ ? std::fabs(u.x) + std::fabs(u.y) : std::sqrt(2.0f);
    const Vec2 corners[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
    std::array<Color4B, 4> colors;
    for (size_t i = 0; i < 4; ++i) {
        // For the vector (0, -1) compressed, reach is 1: the top corners get t = 0 and the bottom
        // ones t = 1. Uncompressed, reach is about 1.414, so they get about 0.15 and 0.85 and
        // neither end colour shows whole.
        const float t = (1 + corners[i].dot(u) / reach) / 2;  // 0 at the start, 1 at the end
        colors[i] = Color4B(mix(s.r, e.r, t), mix(s.g, e.g, t), mix(s.b, e.b, t), mix(s.a, e.a, t));
    }
    return colors;
}

}  // namespace eng
