#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "ui/widgets/CSpriteInterface.h"

// A named layer for popups: it claims every touch while visible and, when
// asked to, closes itself on a tap outside its box (a drag that started
// inside does not count). Touch priority -133 from construction.
class LayerEx : public eng::Layer, public CSpriteInterface {
public:
    static constexpr int kTouchPriority = -133;
    static constexpr int kNoRemoveTag = -1;

    static LayerEx* layerEx(bool removeOnOutsideTap, bool swallow);

    bool getRemoveOnOutsideTap() const { return removeOnOutsideTap_; }
    void setRemoveOnOutsideTap(bool remove) { removeOnOutsideTap_ = remove; }
    bool getSwallow() const { return swallow_; }
    // The box: the child with this tag, or a node given directly.
    void setRemoveTag(int tag) { removeTag_ = tag; }
    void setRemoveNode(eng::Node* node) { removeNode_ = node; }
    // Called with the layer just before it removes itself.
    void setSelectRemove(void* target, SpriteHandler handler);
    // Adds under everything a colour layer of the design size with opacity alpha x 255.
    void setLayerColor(const eng::Color3B& color, float alpha);
    // The box in the layer's space; the stored rectangle when there is no box.
    eng::Rect getRemoveRect();
    void ccNotifyRemoveWithSelector();

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;

    LayerEx() = default;

private:
    int removeTag_ = kNoRemoveTag;
    eng::RefPtr<eng::Node> removeNode_;
    eng::Rect removeRect_;
    bool removeOnOutsideTap_ = false;
    bool touchedInside_ = false;
    bool swallow_ = true;
    void* removeTarget_ = nullptr;
    SpriteHandler removeHandler_;
};

// A plain named layer: the engine's layer with a layout name, nothing more.
class LayerNew : public eng::Layer, public CSpriteInterface {
public:
    static LayerNew* layerNew();

    LayerNew() = default;
};
