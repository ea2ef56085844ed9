/*
 * Replaces on-screen dialogs with data: an alert is only recorded, and a lock is a bare node that
 * carries its text as its name.
 */
#include "protocol/CRecordingPresenter.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Node.h"

eng::Node* CRecordingPresenter::createAlert(const CAlertRequest& request) {
    alerts_.push_back(request);
    return nullptr;
}

eng::Node* CRecordingPresenter::createLock(const std::string& text, float width, float height) {
    eng::Node* lock = eng::Node::create();
    lock->setContentSize(eng::Size(width, height));
    lock->setName(text);
    return lock;
}

void CRecordingPresenter::setLockText(eng::Node* lock, const std::string& text) {
    if (lock) lock->setName(text);
}

void CRecordingPresenter::postAlertCancel() {
    // Cleared before the post, so an observer that sets the flag again keeps its value.
    alertCancel_ = false;
    eng::NotificationCenter::getInstance().postNotification("ccNd_ButtonAndroidCancel");
}
