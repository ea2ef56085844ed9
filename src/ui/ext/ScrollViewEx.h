#pragma once

#include "engine/ui/ScrollView.h"
#include "ui/widgets/CSpriteInterface.h"

// The system's scroll view: the engine's, named, registered without swallowing
// so buttons in the list still get their touches, with its rows kept in the
// container. Touch priority -132 from construction.
class ScrollViewEx : public eng::ScrollView, public CSpriteInterface {
public:
    static constexpr int kTouchPriority = -132;

    static ScrollViewEx* scrollViewEx();
    bool init() override;

    void registerWithTouchDispatcher() override;
    // Rows live in the container.
    void removeChildByTag(int tag, bool cleanup = true) override;
    eng::Node* getChildCellByTag(int tag) const;
    void resetScrollView();
    void removeAllCellChild() { resetScrollView(); }
    // Aligns the top of the content with the top of the view, without animation.
    void setScrollTop();

    // The layout reader's settings: the container size, and the direction by
    // its number (1 vertical, 2 horizontal, anything else both).
    void setInnerSize(const eng::Size& size) { setContentSize(size); }
    void setLayoutDirection(int direction);

    ScrollViewEx() = default;
};
