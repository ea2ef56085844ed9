/*
 * Holds the single audio engine and the volumes in effect, and passes playback to a replaceable
 * backend. Volumes are clamped here before they are stored and forwarded.
 */
#include "engine/platform/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ResetRegistry.h"
#include "engine/platform/RecordingAudioBackend.h"

namespace eng {
namespace {

// Returned by reference so that creation and destruction can both reassign the one pointer.
AudioEngine*& instance() {
    static AudioEngine* engine = nullptr;
    return engine;
}

float clampVolume(float volume) {
    // NaN is tested first because clamp would return it unchanged. Otherwise -1 gives 0 and 1.5
    // gives 1.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    if (!instance()) {
        instance() = new AudioEngine();
        ResetRegistry::add(&AudioEngine::destroyInstance);
    }
    return *instance();
}

void AudioEngine::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // backend_ is never left null, so the forwarding methods call it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace eng
