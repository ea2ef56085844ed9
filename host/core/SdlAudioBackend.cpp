/*
 * Plays the engine's music and sound effects through SDL_mixer. Music and effects are loaded on
 * first use and kept in two maps under the path the caller gave, and the backend frees them. Each
 * played effect gets an id, and a table with one slot per mixer channel records which id last
 * started there, so pause, resume and stop can find the channel. If the audio cannot be opened,
 * the run goes on without this backend.
 */
#include "host/core/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace fishhost {

namespace {

// As many effects can sound at once; music does not use these channels.
constexpr int kChannels = 32;

int mixerVolume(float volume) {
    // Adding one half rounds to the nearest step instead of cutting off: 0.7 of 128 is 89.6 and
    // becomes 90.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

std::string fullPath(const std::string& path) {
    return eng::FileUtils::getInstance().fullPathForFilename(path);
}

const char* loadFailure(const std::string& file) {
    // With an empty path the mixer was never called, so its error text would belong to some
    // earlier failure.
    return file.empty() ? "no such file" : Mix_GetError();
}

}  // namespace

void startAudio(bool headless) {
    // SDL reads the driver hint when audio is initialised, so it has to be set before create().
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string error;
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::create(&error);
    if (audio)
        eng::AudioEngine::getInstance().setBackend(std::move(audio));
    else
        eng::Log::info("host: %s: sounds are not played", error.c_str());
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        if (error) *error = std::string("no audio device (") + Mix_GetError() + ")";
        // The subsystem was started above and no backend exists yet whose destructor would stop
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // The table takes the number of channels the mixer really allocated. Id 0 marks a slot that
    // has not been used.
    backend->channelIds_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before the data it reads is freed, and the data is freed before the mixer is
    // closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    freeMusic();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioBackend::music(const std::string& path) {
    // The key is the path as given, not the resolved file. A failed load is not stored, so the
    // next request tries again and logs again.
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    std::string file = fullPath(path);
    Mix_Music* loaded = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
    if (!loaded) {
        eng::Log::error("audio: cannot load the music %s (%s)", path.c_str(), loadFailure(file));
        return nullptr;
    }
    music_[path] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudioBackend::effect(const std::string& path) {
    // One loaded chunk serves every channel that plays this effect.
    if (auto it = effects_.find(path); it != effects_.end()) return it->second;
    std::string file = fullPath(path);
    Mix_Chunk* loaded = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!loaded) {
        eng::Log::error("audio: cannot load the effect %s (%s)", path.c_str(), loadFailure(file));
        return nullptr;
    }
    effects_[path] = loaded;
    return loaded;
}

void SdlAudioBackend::freeMusic() {
    // Every cached track is freed, not just the current one, and the map is emptied so that no
    // later lookup returns a freed pointer.
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    music_.clear();
}

void SdlAudioBackend::preloadBackgroundMusic(const std::string& path) {
    music(path);
}

void SdlAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = music(path);
    // A count of -1 repeats the track until it is stopped.
    if (m && Mix_PlayMusic(m, loop ? -1 : 0) != 0)
        eng::Log::error("audio: cannot play the music %s (%s)", path.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void SdlAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}
void SdlAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}
void SdlAudioBackend::rewindBackgroundMusic() {
    Mix_RewindMusic();
}
bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    // The mixer still reports paused music as playing, so the pause needs its own test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}
void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    effect(path);
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // The mixer gives -1 when no channel is free. The caller then gets 0, as for a failed load,
    // and channelOf treats 0 as no sound.
    if (channel < 0 || static_cast<size_t>(channel) >= channelIds_.size()) return 0;
    // The mixer picks the channel, so its volume can be set only after the effect has started.
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    unsigned id = nextId_++;
    // Overwriting the slot retires the previous id. If id 7 ended on channel 3 and id 12 now plays
    // there, a late stop for 7 finds nothing and leaves 12 alone.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    // Unused slots hold 0, so searching for it would match one of them.
    if (id == 0) return -1;
    auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (it == channelIds_.end()) return -1;
    int channel = static_cast<int>(it - channelIds_.begin());
    // A finished effect leaves its id in the slot, so the channel must also be active. Paused
    // channels count as active, which lets resumeEffect find them.
    return Mix_Playing(channel) ? channel : -1;
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::pauseAllEffects() {
    // Channel -1 means all effect channels; the music is not touched.
    Mix_Pause(-1);
}
void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}
void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // The clamped value is kept for effects started later, and the call below applies it to all
    // channels at once.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlAudioBackend::unloadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    // Channels that hold this chunk are halted first, so none goes on reading memory that is about
    // to be freed.
    for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel)
        if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

}  // namespace fishhost
