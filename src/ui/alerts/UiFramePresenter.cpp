/*
 * Connects the frame manager to the widgets: once InstallFramePresenter has handed over the
 * factory, the manager's requests for alerts, locks and waiting labels arrive here and are turned
 * into nodes. The presenter holds no state of its own; the cancel calls go to static methods of
 * CSpriteAlert and so are not tied to one alert.
 */
#include "ui/alerts/UiFramePresenter.h"

#include <memory>

#include "protocol/CFrameManager.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/alerts/CSpriteLock.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

std::unique_ptr<CFramePresenter> makeUiPresenter() {
    return std::make_unique<UiFramePresenter>();
}

}  // namespace

eng::Node* UiFramePresenter::createAlert(const CAlertRequest& request) {
    // A system request passes its alertId on as the alert's kind and leaves its title unused; for
    // other requests it is the reverse.
    CSpriteAlert* alert =
        request.system ? CSpriteAlert::spriteAlertWithSystemTips(
                             request.text, request.target, request.selector, request.type, request.alertId)
                       : CSpriteAlert::spriteAlert(request.title, request.text, request.target,
                                                   request.selector, request.type);
    if (alert && request.animated) alert->setShowAction();
    return alert;
}

eng::Node* UiFramePresenter::createLock(const std::string& text, float width, float height) {
    return CSpriteLock::spriteLock(text, width, height);
}

void UiFramePresenter::setLockText(eng::Node* lock, const std::string& text) {
    // A null node or one of another type is left as it is.
    if (auto* spriteLock = dynamic_cast<CSpriteLock*>(lock)) spriteLock->setLockString(text);
}

eng::Node* UiFramePresenter::createWaitingLabel(const std::string& text, float fontSize) {
    CSpriteLabel* label =
        CSpriteLabel::spriteLabelWithString(text, CSpriteLabel::getDefaultFontName(), fontSize);
    if (!label) return nullptr;
    label->setColor(eng::Color3B{0, 255, 0});
    // The left anchor keeps the text's start fixed while the dots come and go.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setEllipsisAction(text);
    return label;
}

bool UiFramePresenter::getAlertCancel() const {
    return CSpriteAlert::getAndroidCancel();
}

void UiFramePresenter::setAlertCancel(bool on) {
    CSpriteAlert::setAndroidCancel(on);
}

void UiFramePresenter::postAlertCancel() {
    CSpriteAlert::postAndroidNotifyCancel();
}

void InstallFramePresenter() {
    CFrameManager::setPresenterFactory(&makeUiPresenter);
}
