/*
 * Drives the audio engine and checks what reaches its backend, using a backend that writes each
 * call down as text instead of playing sound. The engine passes requests on in order, clamps
 * volumes first, and owns the backend, which can be replaced while running. The tests compare the
 * complete call log, so an extra, missing or reordered call fails them.
 */
#include "engine/platform/AudioEngine.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RecordingAudioBackend.h"
#include "support/EngineTest.h"

namespace {

using eng::AudioEngine;
using eng::RecordingAudioBackend;

using AudioEngineTest = fishtest::EngineTest;

TEST_F(AudioEngineTest, RecordingBackendLogsEveryCallInOrder) {
    AudioEngine& audio = AudioEngine::getInstance();
    // The engine keeps ownership; this pointer is good only while that backend stays installed.
    // The cast gives null if the default is of another type.
    auto* recorder = dynamic_cast<RecordingAudioBackend*>(&audio.getBackend());
    ASSERT_NE(recorder, nullptr);  // the default backend

    audio.preloadBackgroundMusic("bgm/login.ogg");
    audio.playBackgroundMusic("bgm/login.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    audio.rewindBackgroundMusic();
    audio.setBackgroundMusicVolume(0.8f);
    audio.preloadEffect("effect/wave.ogg");
    // Effects are told apart by the returned id, which the log shows as 1 and then 2. Later calls
    // on one id must leave the other effect alone.
    unsigned once = audio.playEffect("effect/wave.ogg");
    unsigned looping = audio.playEffect("effect/lock.ogg", true);
    audio.pauseEffect(looping);
    audio.resumeEffect(looping);
    audio.stopEffect(once);
    EXPECT_FALSE(recorder->isEffectActive(once));
    EXPECT_TRUE(recorder->isEffectActive(looping));
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(recorder->isEffectActive(looping));
    // Out of range on purpose: the log below must show 0, not -1.
    audio.setEffectsVolume(-1);
    audio.unloadEffect("effect/wave.ogg");
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    const std::vector<std::string> expected = {
        "preloadBackgroundMusic(bgm/login.ogg)",
        "playBackgroundMusic(bgm/login.ogg, loop)",
        "pauseBackgroundMusic()",
        "resumeBackgroundMusic()",
        "rewindBackgroundMusic()",
        "setBackgroundMusicVolume(0.8)",
        "preloadEffect(effect/wave.ogg)",
        "playEffect(effect/wave.ogg, once) -> 1",
        "playEffect(effect/lock.ogg, loop) -> 2",
        "pauseEffect(2)",
        "resumeEffect(2)",
        "stopEffect(1)",
        "pauseAllEffects()",
        "resumeAllEffects()",
        "stopAllEffects()",
        "setEffectsVolume(0)",
        "unloadEffect(effect/wave.ogg)",
        "stopBackgroundMusic(release)",
    };
    // The playing queries made along the way do not appear in the log, which holds just the
    // commands.
    EXPECT_EQ(recorder->calls(), expected);
}

TEST_F(AudioEngineTest, VolumesAreClampedBeforeTheBackendAndBackendsReplaceable) {
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setEffectsVolume(-1);
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    // Comparisons with NaN are false, so an ordinary clamp would let it through; the engine has to
    // turn it into 0 itself.
    audio.setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);

    // The backend hears the volume in effect, never the out-of-range request.
    auto* recorder = dynamic_cast<RecordingAudioBackend*>(&audio.getBackend());
    ASSERT_NE(recorder, nullptr);
    // One entry per setter call, even when the clamped value equals the current volume, as with
    // 1.5 becoming 1 while the music is already at 1.
    const std::vector<std::string> sent = {
        "setEffectsVolume(0)",
        "setBackgroundMusicVolume(1)",
        "setBackgroundMusicVolume(0.25)",
        "setEffectsVolume(0)",
    };
    EXPECT_EQ(recorder->calls(), sent);

    auto own = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, since the unique_ptr is empty once the engine owns the backend. The
    // earlier recorder pointer should not be used after the swap.
    RecordingAudioBackend* installed = own.get();
    audio.setBackend(std::move(own));
    audio.playBackgroundMusic("bgm/lobby.ogg");
    // The new backend's log starts with this call, so installing it does not replay the volumes
    // set earlier. Leaving out the loop argument means playing once.
    EXPECT_EQ(installed->calls(), std::vector<std::string>{"playBackgroundMusic(bgm/lobby.ogg, once)"});
    EXPECT_EQ(installed->currentMusic(), "bgm/lobby.ogg");
}

}  // namespace
