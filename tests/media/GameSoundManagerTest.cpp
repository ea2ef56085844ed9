/*
 * Checks which audio calls the sound manager makes for its action codes, preloading and saved
 * volumes. Calls run from the manager through the shared audio engine into a recording backend,
 * and the tests compare the recorded call texts. A test installs its recorder before it acts and
 * clears it after any preparation, so that only the calls under test remain. Saved volumes come
 * from a settings store that is rebuilt over a new folder for each case.
 */
#include "media/GameSoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/platform/UserDefault.h"
#include "support/EngineTest.h"

namespace {

using eng::AudioEngine;
using eng::RecordingAudioBackend;
using Calls = std::vector<std::string>;

// Differs from 1, the id a new recorder gives its first effect, so a case can tell whether the
// caller's id was overwritten or left alone.
constexpr int kHeldId = 7;

class GameSoundManagerTest : public fishtest::EngineTest {
protected:
    // A new recording backend, both volumes at 0.5 and nothing recorded yet.
    RecordingAudioBackend& freshBackend() {
        auto own = std::make_unique<RecordingAudioBackend>();
        // The reference is taken before the move because the engine owns the recorder afterwards.
        // It stays valid only until another backend is installed, so do not keep it across a
        // second freshBackend call.
        RecordingAudioBackend& recorder = *own;
        audio().setBackend(std::move(own));
        audio().setBackgroundMusicVolume(0.5f);
        audio().setEffectsVolume(0.5f);
        // Cleared last, because the two volume setters above are themselves sent to the backend.
        // Starting at 0.5 leaves room for a step of 0.1 either way.
        recorder.clearCalls();
        return recorder;
    }

    // The settings store over an empty folder of its own.
    eng::UserDefault& freshSettings(const std::string& folder) {
        std::string dir = scratchDir() + folder + "/";
        std::filesystem::create_directories(dir);
        eng::FileUtils::getInstance().setWritablePath(dir);
        // The old store is dropped only after the path is changed, so the next getInstance opens
        // the new folder. Without this, values from the previous case would still be there.
        eng::UserDefault::destroyInstance();
        return eng::UserDefault::getInstance();
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Fetched anew on each use, so no reference outlives a reset.
    static GameSoundManager& sound() { return *GetSoundManager(); }
};

// The volumes the backend received, in order, for one setter ("setEffectsVolume").
std::vector<float> sentVolumes(const RecordingAudioBackend& recorder, const std::string& setter) {
    std::vector<float> sent;
    const std::string head = setter + "(";
    for (const std::string& call : recorder.calls()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (call.rfind(head, 0) != 0) continue;
        // Takes off the head and the closing bracket: "setEffectsVolume(0.6)" has 21 characters,
        // the head 17, which leaves the 3 of "0.6". Text that is not a number becomes -99, which
        // no expected volume equals.
        std::string number = call.substr(head.size(), call.size() - head.size() - 1);
        sent.push_back(static_cast<float>(eng::NumberText::parseWholeReal(number).value_or(-99)));
    }
    return sent;
}

void expectVolumes(const std::vector<float>& sent, const std::vector<float>& expected) {
    // A size mismatch leaves this helper at once, which keeps the index below inside both vectors.
    // The caller carries on.
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(sent[i], expected[i], 1e-6f) << "call " << i;
}

// The defaults describe the common outcome: result 1, the id untouched, no music playing and other
// seats silent. A row spells out only what differs.
struct ActionCase {
    const char* name;
    int action;
    Calls calls;
    int result = 1;
    int idAfter = kHeldId;
    bool musicPlaying = false;
    bool otherSeatSounds = false;
};

TEST_F(GameSoundManagerTest, EachActionCodeMakesItsCallsAndReturnsItsResult) {
    // Code 5 is a question: it makes no call and answers 0 or 1. Code 18 plays only while the
    // other seat switch is on, and an unknown code does nothing yet still returns 1.
    const ActionCase cases[] = {
        {"0 play music", 0, {"playBackgroundMusic(p.ogg, loop)"}},
        {"1 stop music", 1, {"stopBackgroundMusic(keep)"}},
        {"2 pause music", 2, {"pauseBackgroundMusic()"}},
        {"3 resume music", 3, {"resumeBackgroundMusic()"}},
        {"4 rewind music", 4, {"rewindBackgroundMusic()"}},
        {"5 no music", 5, {}, 0},
        {"5 music playing", 5, {}, 1, kHeldId, true},
        {"6 effect once", 6, {"playEffect(p.ogg, once) -> 1"}, 1, 1},
        {"7 looping effect", 7, {"playEffect(p.ogg, loop) -> 1"}, 1, 1},
        {"8 stop effect", 8, {"stopEffect(7)"}},
        {"9 pause effect", 9, {"pauseEffect(7)"}},
        {"10 resume effect", 10, {"resumeEffect(7)"}},
        {"11 stop all", 11, {"stopAllEffects()"}},
        {"12 pause all", 12, {"pauseAllEffects()"}},
        {"13 resume all", 13, {"resumeAllEffects()"}},
        {"14 music up", 14, {"setBackgroundMusicVolume(0.6)"}},
        {"15 music down", 15, {"setBackgroundMusicVolume(0.4)"}},
        {"16 effects up", 16, {"setEffectsVolume(0.6)"}},
        {"17 effects down", 17, {"setEffectsVolume(0.4)"}},
        {"18 other seat off", 18, {}},
        {"18 other seat on", 18, {"playEffect(p.ogg, once) -> 1"}, 1, 1, false, true},
        {"19 unknown", 19, {}},
        {"-1 unknown", -1, {}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case restarts effect ids at 1 and puts the volumes back to 0.5,
        // which the expected texts rely on.
        RecordingAudioBackend& recorder = freshBackend();
        if (c.musicPlaying) audio().playBackgroundMusic("m.ogg", true);
        // Removes the call that started the music, which belongs to the preparation.
        recorder.clearCalls();
        // Set in every case because the manager is shared; otherwise the switch would stay on for
        // the rows after "18 other seat on".
        sound().setOtherSeatSoundsOn(c.otherSeatSounds);
        // The id is passed by reference and works both ways: codes 8 to 10 read it, while 6, 7 and
        // a sounding 18 write the new effect's id into it.
        int effectId = kHeldId;
        EXPECT_EQ(sound().FishSoundManager(effectId, "p.ogg", c.action), c.result);
        EXPECT_EQ(recorder.calls(), c.calls);
        EXPECT_EQ(effectId, c.idAfter);
    }
}

TEST_F(GameSoundManagerTest, StopEffectStopsOnlyTheEffectTheCallerHolds) {
    RecordingAudioBackend& recorder = freshBackend();
    int mine = 0;
    int other = 0;
    sound().FishSoundManager(mine, "fx/lock.ogg", GameSoundManager::kPlayLoopingEffect);
    sound().FishSoundManager(other, "fx/wave.ogg", GameSoundManager::kPlayLoopingEffect);
    // With equal ids the checks below could not tell the two effects apart.
    ASSERT_NE(mine, other);
    recorder.clearCalls();

    // Copied before the stop, so that the id can be shown to stay as it was and not be reset.
    const int held = mine;
    EXPECT_EQ(sound().FishSoundManager(mine, "", GameSoundManager::kStopEffect), 1);
    EXPECT_EQ(mine, held);
    EXPECT_EQ(recorder.calls(), Calls{"stopEffect(" + std::to_string(held) + ")"});
    EXPECT_FALSE(recorder.isEffectActive(static_cast<unsigned>(mine)));
    EXPECT_TRUE(recorder.isEffectActive(static_cast<unsigned>(other)));
}

TEST_F(GameSoundManagerTest, PreloadWalksBothListsByNumberSkippingMissingAndEmptyEntries) {
    // The sound lists are read from under the resource root, so it has to be set before
    // initGameSound runs.
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/media");
    RecordingAudioBackend& recorder = freshBackend();
    sound().initGameSound();
    // Music: two entries, so numbers 1 and 2; 2 is missing and 3 is never reached.
    // Effects: four entries, by number; 3 is empty.
    const Calls expected = {
        "preloadBackgroundMusic(bgm/one.ogg)",
        "preloadEffect(effect/one.ogg)",
        "preloadEffect(effect/two.mp3)",
        "preloadEffect(effect/four.ogg)",
    };
    // The comparison covers order as well: the music list is walked before the effect list.
    EXPECT_EQ(recorder.calls(), expected);
}

TEST_F(GameSoundManagerTest, MissingListsPreloadNothing) {
    // The scratch folder holds no lists, and preloading must then return without a single call to
    // the backend.
    eng::FileUtils::getInstance().setResourceRoot(scratchDir());
    RecordingAudioBackend& recorder = freshBackend();
    sound().initGameSound();
    EXPECT_EQ(recorder.calls(), Calls{});
}

TEST_F(GameSoundManagerTest, OneFilePreloadsAsMusicAndUnloadsAsEffect) {
    RecordingAudioBackend& recorder = freshBackend();
    // The two calls handle different kinds of sound, music here and an effect in the next line, so
    // the second is not the reverse of the first.
    sound().initSoundsResources("bgm/room.ogg");
    sound().releaseSoundsResources("effect/wave.ogg");
    EXPECT_EQ(recorder.calls(),
              (Calls{"preloadBackgroundMusic(bgm/room.ogg)", "unloadEffect(effect/wave.ogg)"}));
}

struct SavedVolumeCase {
    const char* name;
    std::optional<float> music, effects;  // stored (volume + 1); nullopt: never stored
    float musicSent, effectsSent;
};

TEST_F(GameSoundManagerTest, SavedVolumesApplyMinusOneOrBothHalfWhenNeverSaved) {
    // Storing volume + 1 sets a saved silence, 1.0, apart from a key that was never written. A
    // missing key counts as 0 and so becomes -1, except when both are missing, where 0.5 is used
    // for each: 1.8 gives 0.8, and 1.25 gives 0.25.
    const SavedVolumeCase cases[] = {
        {"none saved", std::nullopt, std::nullopt, 0.5f, 0.5f},
        // Effects become -1, which reaches the backend clamped to 0.
        {"music only", 1.8f, std::nullopt, 0.8f, 0.0f},
        {"effects only", std::nullopt, 1.25f, 0.0f, 0.25f},
        {"both saved at 0", 1.0f, 1.0f, 0.0f, 0.0f},
        {"both full", 2.0f, 2.0f, 1.0f, 1.0f},
    };
    int folder = 0;
    for (const SavedVolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::UserDefault& settings = freshSettings("case" + std::to_string(folder++));
        if (c.music) settings.setFloatForKey(GameSoundManager::kMusicVolumeKey, *c.music);
        if (c.effects) settings.setFloatForKey(GameSoundManager::kEffectVolumeKey, *c.effects);
        RecordingAudioBackend& recorder = freshBackend();
        sound().initSoundsVolume();
        // The recorder already stands at 0.5, so reading the level back would not prove much for
        // the first case. This requires that each volume was really sent, and sent once.
        expectVolumes(sentVolumes(recorder, "setBackgroundMusicVolume"), {c.musicSent});
        expectVolumes(sentVolumes(recorder, "setEffectsVolume"), {c.effectsSent});
        EXPECT_NEAR(audio().getBackgroundMusicVolume(), c.musicSent, 1e-6f);
        EXPECT_NEAR(audio().getEffectsVolume(), c.effectsSent, 1e-6f);
    }
}

struct StepCase {
    const char* name;
    float start;
    std::vector<int> actions;
    const char* setter;
    std::vector<float> sent;
};

TEST_F(GameSoundManagerTest, VolumeStepsPastTheEndsStayWithinZeroAndOneAtTheBackend) {
    // The third step shows that the clamped level is what counts: 0.95 goes up to 1, stays at 1,
    // and then drops to 0.9. If the excess were kept, 1.15 less 0.1 would still be sent as 1.
    const StepCase cases[] = {
        {"music up", 0.95f, {14, 14, 15}, "setBackgroundMusicVolume", {1, 1, 0.9f}},
        {"music down", 0.05f, {15, 15, 14}, "setBackgroundMusicVolume", {0, 0, 0.1f}},
        {"effects up", 0.95f, {16, 16, 17}, "setEffectsVolume", {1, 1, 0.9f}},
        {"effects down", 0.05f, {17, 17, 16}, "setEffectsVolume", {0, 0, 0.1f}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAudioBackend& recorder = freshBackend();
        audio().setBackgroundMusicVolume(c.start);
        audio().setEffectsVolume(c.start);
        // Both starting volumes were sent to the backend as well, and would otherwise head the
        // list of steps.
        recorder.clearCalls();
        int effectId = kHeldId;
        for (int action : c.actions) EXPECT_EQ(sound().FishSoundManager(effectId, "", action), 1);
        expectVolumes(sentVolumes(recorder, c.setter), c.sent);
    }
}

TEST_F(GameSoundManagerTest, FieldsKeepTheirStartingValuesWhateverThePlayerIsSetTo) {
    freshSettings("saved").setFloatForKey(GameSoundManager::kMusicVolumeKey, 1.8f);
    sound().initSoundsVolume();
    int effectId = 0;
    sound().FishSoundManager(effectId, "", GameSoundManager::kRaiseMusicVolume);
    sound().FishSoundManager(effectId, "", GameSoundManager::kLowerEffectVolume);
    // The manager's own fields do not follow the player. After a saved 0.8 and a raise they still
    // read 0.5, so the current level has to be asked of the audio engine.
    EXPECT_FLOAT_EQ(sound().getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound().getEffectVolume(), 0.5f);
    EXPECT_FALSE(sound().isOtherSeatSoundsOn());
}

TEST_F(GameSoundManagerTest, AResetGivesAFreshManager) {
    // Moves the switch away from its starting value, so reading false after the reset can only
    // come from a new manager.
    sound().setOtherSeatSoundsOn(true);
    fishtest::resetProcess();
    EXPECT_FALSE(GetSoundManager()->isOtherSeatSoundsOn());
}

}  // namespace
