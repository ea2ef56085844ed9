#pragma once

#include <memory>
#include <string>

#include "engine/platform/AudioBackend.h"

namespace eng {

// The audio player the client talks to: one background-music channel and any
// number of effects, played by a replaceable backend (a RecordingAudioBackend
// until another is set). A volume outside 0..1 (the client can ask for -1, or
// raise past 1) is clamped to 0..1 here (NaN gives 0): the backend receives and
// the getters return only the volume in effect. Main thread.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    static void destroyInstance();

    // Null restores a fresh RecordingAudioBackend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    void preloadBackgroundMusic(const std::string& path) { backend_->preloadBackgroundMusic(path); }
    void playBackgroundMusic(const std::string& path, bool loop = false) {
        backend_->playBackgroundMusic(path, loop);
    }
    void stopBackgroundMusic(bool releaseData = false) { backend_->stopBackgroundMusic(releaseData); }
    void pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
    void rewindBackgroundMusic() { backend_->rewindBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& path) { backend_->preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop = false) {
        return backend_->playEffect(path, loop);
    }
    void pauseEffect(unsigned id) { backend_->pauseEffect(id); }
    void resumeEffect(unsigned id) { backend_->resumeEffect(id); }
    void stopEffect(unsigned id) { backend_->stopEffect(id); }
    void pauseAllEffects() { backend_->pauseAllEffects(); }
    void resumeAllEffects() { backend_->resumeAllEffects(); }
    void stopAllEffects() { backend_->stopAllEffects(); }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void unloadEffect(const std::string& path) { backend_->unloadEffect(path); }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace eng
