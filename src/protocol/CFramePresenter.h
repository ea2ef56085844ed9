#pragma once

#include <cstdint>
#include <string>

#include "protocol/AlertHandler.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// One request to show an alert, as the frame manager was asked.
struct CAlertRequest {
    bool system = false;  // setAlertSystem rather than setAlertShow
    std::string title;
    std::string text;
    eng::Ref* target = nullptr;
    SEL_AlertHandler selector = nullptr;
    int type = 0;
    uint8_t alertId = 0;
    bool animated = false;
    int tag = 0;
};

// How the frame manager makes what it puts over the screen. The widgets live
// in a folder above the frame manager, so it reaches them only through this
// interface; the widget folder installs its own factory (see
// CFrameManager::setPresenterFactory). Without one, requests are recorded.
class CFramePresenter {
public:
    virtual ~CFramePresenter() = default;
    // A new autoreleased alert node, or null when nothing is drawn.
    virtual eng::Node* createAlert(const CAlertRequest& request) = 0;
    // A new autoreleased waiting lock of that size, or null.
    virtual eng::Node* createLock(const std::string& text, float width, float height) = 0;
    virtual void setLockText(eng::Node* lock, const std::string& text) = 0;
    // A new autoreleased label of that font size cycling waiting dots after the
    // text, anchored at its left middle; null when nothing is drawn.
    virtual eng::Node* createWaitingLabel(const std::string& text, float fontSize) = 0;
    // The alerts' back-key cancellation flag.
    virtual bool getAlertCancel() const = 0;
    virtual void setAlertCancel(bool on) = 0;
    // Tells every back-key-cancellable alert to close (clears the flag).
    virtual void postAlertCancel() = 0;
};
