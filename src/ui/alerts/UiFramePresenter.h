#pragma once

#include "protocol/CFramePresenter.h"

// The frame manager's presenter in programs with the widgets: real alerts and
// locks (CSpriteAlert, CSpriteLock).
class UiFramePresenter : public CFramePresenter {
public:
    eng::Node* createAlert(const CAlertRequest& request) override;
    eng::Node* createLock(const std::string& text, float width, float height) override;
    void setLockText(eng::Node* lock, const std::string& text) override;
    eng::Node* createWaitingLabel(const std::string& text, float fontSize) override;
    bool getAlertCancel() const override;
    void setAlertCancel(bool on) override;
    void postAlertCancel() override;
};

// Makes every frame manager created from now on (and the current one) show
// real alerts and locks. The launch calls it once.
void InstallFramePresenter();
