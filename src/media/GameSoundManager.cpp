/*
 * Preloads, plays and adjusts music and effects through the audio engine. Callers pass an action
 * code to FishSoundManager, which sends it by range to the music, effect or volume helper.
 * Starting an effect writes its id into the caller's variable, and a later stop, pause or resume
 * reads the id from there, so the caller must keep that variable for as long as it wants to
 * control the sound. initGameSound and initSoundsVolume prepare the preloaded files and the
 * starting volumes.
 */
#include "media/GameSoundManager.h"

#include "engine/base/ResetRegistry.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/UserDefault.h"

namespace {

using Preload = void (eng::AudioEngine::*)(const std::string&);

// Returns a reference to the pointer itself, so that getInstance can fill it and destroyInstance
// can clear it.
GameSoundManager*& instance() {
    static GameSoundManager* manager = nullptr;
    return manager;
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Entries 1 .. count of a numbered list; a missing number has no path to load.
void preloadList(const char* file, const char* keyPrefix, Preload preload) {
    eng::Dictionary* list = eng::Dictionary::createWithContentsOfFile(file);
    // Without a list file nothing is preloaded and no error is raised.
    if (!list) return;
    // The number of entries is also the highest number tried, so the numbering should run from 1
    // without gaps: a list holding 1, 2 and 4 has three entries, and the loop ends at 3.
    for (size_t i = 1; i <= list->count(); ++i) {
        std::string path = list->valueForKey(keyPrefix + std::to_string(i));
        if (!path.empty()) (audio().*preload)(path);
    }
}

int playEffect(const std::string& path, bool loop) {
    return static_cast<int>(audio().playEffect(path, loop));
}

// Undoes the cast in playEffect: the manager's callers hold ids as int, the audio engine takes
// them unsigned.
unsigned idOf(int effectId) {
    return static_cast<unsigned>(effectId);
}

// The path matters to the play action alone, which starts the music looping; the others act on the
// current background music.
void runMusicAction(int action, const std::string& path) {
    switch (action) {
        case GameSoundManager::kPlayMusic:
            audio().playBackgroundMusic(path, true);
            break;
        case GameSoundManager::kStopMusic:
            audio().stopBackgroundMusic();
            break;
        case GameSoundManager::kPauseMusic:
            audio().pauseBackgroundMusic();
            break;
        case GameSoundManager::kResumeMusic:
            audio().resumeBackgroundMusic();
            break;
        case GameSoundManager::kRewindMusic:
            audio().rewindBackgroundMusic();
            break;
        default:
            break;
    }
}

// The two play actions write effectId, and the stop, pause and resume of a single effect read it.
// The actions on all effects leave it untouched and ignore it.
void runEffectAction(int action, const std::string& path, int& effectId) {
    switch (action) {
        case GameSoundManager::kPlayEffect:
            effectId = playEffect(path, false);
            break;
        case GameSoundManager::kPlayLoopingEffect:
            effectId = playEffect(path, true);
            break;
        case GameSoundManager::kStopEffect:
            audio().stopEffect(idOf(effectId));
            break;
        case GameSoundManager::kPauseEffect:
            audio().pauseEffect(idOf(effectId));
            break;
        case GameSoundManager::kResumeEffect:
            audio().resumeEffect(idOf(effectId));
            break;
        case GameSoundManager::kStopAllEffects:
            audio().stopAllEffects();
            break;
        case GameSoundManager::kPauseAllEffects:
            audio().pauseAllEffects();
            break;
        case GameSoundManager::kResumeAllEffects:
            audio().resumeAllEffects();
            break;
        default:
            break;
    }
}

// From the volume in effect, so a step past 0 or 1 is lost to the clamp.
void stepVolume(int action) {
    constexpr float step = GameSoundManager::kVolumeStep;
    // Music and effects are stepped separately. The new volume goes to the audio engine and is not
    // written to the settings here.
    switch (action) {
        case GameSoundManager::kRaiseMusicVolume:
            audio().setBackgroundMusicVolume(audio().getBackgroundMusicVolume() + step);
            break;
        case GameSoundManager::kLowerMusicVolume:
            audio().setBackgroundMusicVolume(audio().getBackgroundMusicVolume() - step);
            break;
        case GameSoundManager::kRaiseEffectVolume:
            audio().setEffectsVolume(audio().getEffectsVolume() + step);
            break;
        case GameSoundManager::kLowerEffectVolume:
            audio().setEffectsVolume(audio().getEffectsVolume() - step);
            break;
        default:
            break;
    }
}

// Both ends count as inside, so a range is named by its first and last action.
bool inRange(int action, int first, int last) {
    return action >= first && action <= last;
}

}  // namespace

GameSoundManager* GameSoundManager::getInstance() {
    if (!instance()) {
        instance() = new GameSoundManager();
        // Registered each time a manager is made, so one made after destroyInstance is registered
        // as well.
        eng::ResetRegistry::add(&GameSoundManager::destroyInstance);
    }
    return instance();
}

void GameSoundManager::destroyInstance() {
    delete instance();
    // Clearing the pointer keeps a second call harmless, as deleting null does nothing, and lets
    // getInstance make a new manager.
    instance() = nullptr;
}

GameSoundManager* GetSoundManager() {
    return GameSoundManager::getInstance();
}

void GameSoundManager::initGameSound() {
    preloadList(kMusicListFile, kMusicKeyPrefix, &eng::AudioEngine::preloadBackgroundMusic);
    preloadList(kEffectListFile, kEffectKeyPrefix, &eng::AudioEngine::preloadEffect);
}

void GameSoundManager::initSoundsVolume() {
    const eng::UserDefault& settings = eng::UserDefault::getInstance();
    const float music = settings.getFloatForKey(kMusicVolumeKey);
    const float effects = settings.getFloatForKey(kEffectVolumeKey);
    // Settings hold each volume plus one, so a muted volume is stored as 1 and differs from the 0
    // that stands for nothing saved. A stored 1.5 is applied as 0.5; two zeros select the default
    // for both.
    const bool neverSaved = music == 0 && effects == 0;
    audio().setBackgroundMusicVolume(neverSaved ? kDefaultVolume : music - 1);
    audio().setEffectsVolume(neverSaved ? kDefaultVolume : effects - 1);
}

void GameSoundManager::initSoundsResources(const std::string& path) {
    audio().preloadBackgroundMusic(path);
}

void GameSoundManager::releaseSoundsResources(const std::string& path) {
    audio().unloadEffect(path);
}

// The ranges rely on the numeric order of the action constants: a new action must lie between the
// first and last of its group to reach the right helper. A code outside the ranges does nothing.
int GameSoundManager::FishSoundManager(int& effectId, const std::string& path, int action) {
    // Here the result is an answer, 1 for playing and 0 for not. The other actions return 1
    // whatever happens, so their result does not tell success.
    if (action == kIsMusicPlaying) return audio().isBackgroundMusicPlaying() ? 1 : 0;
    if (action == kPlayOtherSeatEffect) {
        // With the other seats' sounds off, nothing plays and effectId keeps its earlier value.
        if (otherSeatSounds_) effectId = playEffect(path, false);
    } else if (inRange(action, kPlayMusic, kRewindMusic)) {
        runMusicAction(action, path);
    } else if (inRange(action, kPlayEffect, kResumeAllEffects)) {
        runEffectAction(action, path, effectId);
    } else if (inRange(action, kRaiseMusicVolume, kLowerEffectVolume)) {
        stepVolume(action);
    }
    return 1;
}
