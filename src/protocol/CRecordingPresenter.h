#pragma once

#include <string>
#include <vector>

#include "protocol/CFramePresenter.h"

// The presenter of programs without the widgets: it keeps every alert request
// in a list and stands in a plain node for the lock, so the frame manager's
// rules (lock time-out, back key) still hold.
class CRecordingPresenter : public CFramePresenter {
public:
    eng::Node* createAlert(const CAlertRequest& request) override;
    eng::Node* createLock(const std::string& text, float width, float height) override;
    void setLockText(eng::Node* lock, const std::string& text) override;
    eng::Node* createWaitingLabel(const std::string&, float) override { return nullptr; }
    bool getAlertCancel() const override { return alertCancel_; }
    void setAlertCancel(bool on) override { alertCancel_ = on; }
    void postAlertCancel() override;

    const std::vector<CAlertRequest>& getAlertRequests() const { return alerts_; }
    void clear() { alerts_.clear(); }

private:
    std::vector<CAlertRequest> alerts_;
    bool alertCancel_ = false;
};
