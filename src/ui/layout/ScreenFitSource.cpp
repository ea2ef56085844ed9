/*
 * Gathers the scene fit from CAutoScreen's static fields and the director's window size; until the
 * scene size is positive, a default ScreenFit is returned.
 */
#include "ui/layout/ScreenFitSource.h"

#include "app/AutoScreen.h"
#include "engine/director/Director.h"

ScreenFit currentScreenFit() {
    ScreenFit fit;
    if (CAutoScreen::sceneSize.width <= 0 || CAutoScreen::sceneSize.height <= 0) return fit;
    fit.sceneSize = CAutoScreen::sceneSize;
    fit.sceneScale = CAutoScreen::sceneScale;
    fit.keepWidth = CAutoScreen::m_bKeepResoulteWidth;
    fit.winSize = eng::Director::getInstance()->getWinSize();
    return fit;
}
