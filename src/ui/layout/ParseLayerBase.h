#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"
#include "ui/widgets/CSpriteInterface.h"

namespace eng {
class Texture2D;
}
class CSpriteButton;

// What the two screen-layer classes share: a layer built from a layout file,
// centred in the scene by its design size, that finds its widgets by layout
// name and relays the touch events of its buttons to one handler.
class ParseLayerBase : public eng::Layer, public CSpriteInterface {
public:
    bool init() override;
    void initParseLayer();

    // Position := the offset that centres the design canvas in the scene.
    void setAutoPosition();

    // The first widget with that layout name, depth first; null when none.
    eng::Node* getNodeWithName(const std::string& name) const;
    void removeNodeWithName(const std::string& name);

    // Relays: the layer's own handler of that phase, when a target and the handler are set.
    void ccParseLayerButtonBegan(eng::Node* button);
    void ccParseLayerButtonMoved(eng::Node* button);
    void ccParseLayerButtonEnded(eng::Node* button);

    void setButtonTouchBeganEvent(const std::string& name, void* target, SpriteHandler handler, int priority);
    void setButtonTouchMovedEvent(const std::string& name, void* target, SpriteHandler handler, int priority);
    void setButtonTouchEndedEvent(const std::string& name, void* target, SpriteHandler handler, int priority);
    // Every button of the layout: began and moved at `priority`, ended at the
    // smaller of the button's tag and `priority`.
    void setAllButtonTouchBeganEvent(void* target, SpriteHandler handler, int priority);
    void setAllButtonTouchMovedEvent(void* target, SpriteHandler handler, int priority);
    void setAllButtonTouchEndedEvent(void* target, SpriteHandler handler, int priority);
    void setAllButtonPriority(int priority);
    void setButtonImageWithType(const std::string& name, eng::Texture2D* texture, const eng::Rect& rect,
                                int state);

    void setBoxEditTouchBeganEvent(const std::string& name, void* target, SpriteHandler handler,
                                   int priority);
    void setBoxEditTouchMovedEvent(const std::string& name, void* target, SpriteHandler handler,
                                   int priority);
    void setBoxEditTouchEndedEvent(const std::string& name, void* target, SpriteHandler handler,
                                   int priority);
    void setBoxEditWithText(const std::string& name, const std::string& text, const std::string& placeholder);

    void setLabelStringEvent(const std::string& name, const std::string& text);
    void setLabelStringWithNumber(const std::string& name, int value);
    void setLabelStringWithScore(const std::string& name, int64_t score, int decimals);
    bool getNodeVisible(const std::string& name) const;
    void setNodeVisible(const std::string& name, bool visible);

    float designWidth = 0;
    float designHeight = 0;

protected:
    ParseLayerBase() = default;

private:
    enum class Phase { Began, Moved, Ended };
    CSpriteButton* buttonNamed(const std::string& name) const;
    void setButtonEvent(Phase phase, const std::string& name, void* target, SpriteHandler handler,
                        int priority);
    void setAllButtonEvent(Phase phase, void* target, const SpriteHandler& handler, int priority);
    void setBoxEditEvent(Phase phase, const std::string& name, void* target, SpriteHandler handler,
                         int priority);
};

// The widgets a search by name descends into: a scroll view's container, else the node itself.
eng::Node* searchRootOf(eng::Node* node);
// Depth-first search under `root` for the first child with that layout name.
eng::Node* findNodeWithName(const eng::Node* root, const std::string& name);
