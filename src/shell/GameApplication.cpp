#include "shell/GameApplication.h"

#include <string>

#include "app/AutoScreen.h"
#include "app/JavaCallFlag.h"
#include "app/LogTag.h"
#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "media/GameSoundManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "scenes/CSingClass.h"
#include "shell/CLayerNotify.h"
#include "shell/ClientScreens.h"
#include "shell/JavaCallExports.h"
#include "ui/alerts/UiFramePresenter.h"

namespace {

constexpr const char* kProjectIncomplete = "配置文件 LayerCommon/project.plist 缺失或不完整，无法连接服务器";

void logLine(const char* text) {
    eng::Log::write(eng::LogLevel::Error, kLogTag, text);
}

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    InstallFramePresenter();
    registerClientScreens(*GetLayerNotify());
    captureMainThreadQueueForJava();
    CAutoScreen::SetSceneResolute(kDesignWidth, kDesignHeight);
    CSingClass::singleClass()->dailyActivityPrompt = true;
    GetSoundManager()->initGameSound();
    GetLayerNotify()->ccLayerNotify(nullptr);
    reportIncompleteProject();
    logLine("application launched");
    setJavaCall(false);
    CGameData::getInstance()->setInBgFlg(false);
    return true;
}

// Without a whole configuration there is no server to log on to: say so once,
// over the login scene, instead of letting a logon try an empty address.
void GameApplication::reportIncompleteProject() {
    if (GetProject()->isComplete()) return;
    eng::Log::write(
        eng::LogLevel::Error, kLogTag,
        std::string(CProjectDefine::kFileName) + " is missing or incomplete: no logon is possible");
    GetFrameManager()->setAlertSystem(kProjectIncomplete, nullptr, nullptr, 1, 0,
                                      CFrameManager::kTopmostOverlayTag);
}

void GameApplication::applicationDidEnterBackground() {
    logLine("application entered the background");
    // A pause the Java side caused (a dialog the game opened) keeps the loop running.
    if (!isJavaCall()) eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
    CGameData::getInstance()->setInBgFlg(true);
}

void GameApplication::applicationWillEnterForeground() {
    logLine("application comes to the foreground");
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
    CGameData::getInstance()->setInBgFlg(false);
    // The table went on without us: ask for its state again.
    if (GetFrameData()->getRoomPhase() == kRoomPhasePlaying) GetFrameData()->sendPacketWithGameOption();
    setJavaCall(false);
}
