#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"

namespace eng {
namespace {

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
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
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
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

}  // namespace eng
