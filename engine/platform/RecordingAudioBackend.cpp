/*
 * Turns each audio call into a line of text and, where playback changes, updates a small state.
 * Music is one path plus a paused flag; effects are a map from id to path. Volume, preload, rewind
 * and unload calls leave only their line.
 */
#include "engine/platform/RecordingAudioBackend.h"

#include "engine/platform/NumberText.h"

namespace eng {
namespace {

std::string idText(unsigned id) {
    return NumberText::formatInteger(id);
}

}  // namespace

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic(" + path + ")");
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic(" + path + (loop ? ", loop)" : ", once)"));
    music_ = path;
    musicPaused_ = false;
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    record(releaseData ? "stopBackgroundMusic(release)" : "stopBackgroundMusic(keep)");
    // Cleared whether or not the data is released: an empty path is what marks music as stopped.
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic()");
    // Also set when no music is loaded; the next play or stop clears it.
    musicPaused_ = true;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic()");
    // After a stop this starts nothing, because the path is empty.
    musicPaused_ = false;
}

void RecordingAudioBackend::rewindBackgroundMusic() {
    record("rewindBackgroundMusic()");
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    // Written in shortest form, so 0.1f appears as 0.1.
    record("setBackgroundMusicVolume(" + NumberText::formatFloat(volume) + ")");
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect(" + path + ")");
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    // The id is taken before recording so that the line can show it, as in "playEffect(b.ogg,
    // once) -> 1".
    unsigned id = nextEffectId_++;
    effects_[id] = path;
    record("playEffect(" + path + (loop ? ", loop) -> " : ", once) -> ") + idText(id));
    return id;
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    record("pauseEffect(" + idText(id) + ")");
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    record("resumeEffect(" + idText(id) + ")");
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect(" + idText(id) + ")");
    // An unknown id erases nothing, yet its line is still recorded.
    effects_.erase(id);
}

void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects()");
}

void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects()");
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects()");
    // The id counter is not reset, so later effects continue the numbering.
    effects_.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume(" + NumberText::formatFloat(volume) + ")");
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    // Effects already started from this path stay active.
    record("unloadEffect(" + path + ")");
}

}  // namespace eng
