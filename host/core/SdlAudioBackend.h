#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace fishhost {

// Plays the engine's sounds with SDL2_mixer: one music stream, effects on mixing
// channels. Paths are resource names found through the file utilities; each file is
// loaded once and kept until unloaded (effects) or released (music). An effect's id
// stays its own: once its channel plays something else the id no longer reaches it.
class SdlAudioBackend : public eng::AudioBackend {
public:
    // Null (and the reason) when no audio device opens; SDL_AUDIODRIVER=dummy needs none.
    static std::unique_ptr<SdlAudioBackend> create(std::string* error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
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
    SdlAudioBackend() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);
    // The channel effect `id` still plays on, or -1.
    int channelOf(unsigned id) const;
    void freeMusic();

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::vector<unsigned> channelIds_;  // the effect id each channel last started
    unsigned nextId_ = 1;
    float effectsVolume_ = 1;
};

// Puts SDL2_mixer behind the engine's audio. Headless it plays into SDL's dummy driver
// (unless SDL_AUDIODRIVER says otherwise); without a device the engine keeps its
// recording backend and a line is logged.
void startAudio(bool headless);

}  // namespace fishhost
