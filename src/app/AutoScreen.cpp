/*
 * Computes a design resolution with the screen's aspect ratio and hands it to the director. The
 * result stays in static fields until the next fit or reset.
 */
#include "app/AutoScreen.h"

#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"

eng::Size CAutoScreen::sceneResolute;
eng::Size CAutoScreen::sceneSize;
bool CAutoScreen::m_bKeepResoulteWidth = false;
float CAutoScreen::sceneScale = 1.0f;

void CAutoScreen::reset() {
    sceneResolute = eng::Size();
    sceneSize = eng::Size();
    m_bKeepResoulteWidth = false;
    sceneScale = 1.0f;
}

void CAutoScreen::SetSceneResolute(float width, float height) {
    // Class-wide values are process state: a test's fit must not leak into the next.
    eng::ResetRegistry::add(&CAutoScreen::reset);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size frame = director->getFrameSize();
    const float sx = width / frame.width;
    const float sy = height / frame.height;

    sceneResolute = eng::Size(width, height);
    // The axis with the larger ratio keeps its length, so the other can only grow: 1024 x 640 on a
    // 1920 x 1080 frame gives 0.533 and 0.593, so the height stays 640, the width becomes about
    // 1138 and the scale 1.11.
    m_bKeepResoulteWidth = sx > sy;
    if (m_bKeepResoulteWidth) {
        sceneSize = eng::Size(width, sx * frame.height);
        sceneScale = sx * frame.height / height;
    } else {
        sceneSize = eng::Size(sy * frame.width, height);
        sceneScale = sy * frame.width / width;
    }
    director->setDesignResolutionSize(sceneSize.width, sceneSize.height, eng::ResolutionPolicy::NoBorder);
    director->setContentScaleFactor(1.0f);
}
