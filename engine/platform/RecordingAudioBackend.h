#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace eng {

// Plays nothing; records every call as one line of text, e.g.
// "playBackgroundMusic(a.ogg, loop)", "playEffect(b.ogg, once) -> 3",
// "stopEffect(3)", "setEffectsVolume(0.5)", "stopBackgroundMusic(release)".
// Keeps enough state to answer isBackgroundMusicPlaying (music plays until it
// is stopped or paused). Effect ids count up from 1.
class RecordingAudioBackend : public AudioBackend {
public:
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // True while the effect is started and not stopped (paused counts as active).
    bool isEffectActive(unsigned id) const { return effects_.count(id) != 0; }
    const std::string& currentMusic() const { return music_; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !music_.empty() && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void unloadEffect(const std::string& path) override;

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
    std::string music_;
    bool musicPaused_ = false;
    std::map<unsigned, std::string> effects_;
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
