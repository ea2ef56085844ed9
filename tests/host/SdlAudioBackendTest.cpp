/*
 * Plays music and effects through an audio backend and checks the outcome with its own queries and
 * with SDL_mixer's channel counts, on SDL's dummy driver so that no sound device is needed. One
 * fixture writes a 30 second WAV into the scratch directory and uses it as both music and effect.
 * The other points the resource root at the built asset pack and collects error log lines, since a
 * failed preload shows up there and not in a return value. Both choose the driver and the resource
 * root before they create the backend, and drop the backend before the base fixture shuts down.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "host/core/SdlAudioBackend.h"
#include "support/EngineTest.h"

namespace {

// A mono 16-bit PCM WAV of `samples` samples of a square wave.
void writeWav(const std::string& path, uint32_t samples) {
    // WAV fields are little-endian, so both helpers push the low byte first whatever the host's
    // byte order: 22050 is 0x5622 and goes out as 22 56 00 00.
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 leading bytes: 44 header bytes less 8 gives 36, plus two
    // bytes for each sample.
    put32(b, 36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    // Format 1 is plain PCM and the second 1 is the channel count. The rates below must agree with
    // them: 22050 samples a second times 2 bytes is 44100 bytes a second.
    put16(b, 1);
    put16(b, 1);
    put32(b, 22050);
    put32(b, 44100);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, samples * 2);
    // The level flips every 50 samples, so a full wave takes 100 samples, about 220 Hz. As signed
    // 16-bit values the two levels are 8192 and -8192.
    for (uint32_t i = 0; i < samples; ++i) put16(b, (i / 50) % 2 ? 0x2000 : 0xE000);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class SdlAudioBackendTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        // SDL picks its driver when audio is initialised, so the hint has to come before the
        // backend is created.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // Thirty seconds is far longer than a test runs, so a sound that is not looped cannot end
        // by itself and upset the channel counts.
        writeWav(scratchDir() + "long.wav", 22050 * 30);
        eng::FileUtils::getInstance().setResourceRoot(scratchDir());
        std::string error;
        audio = fishhost::SdlAudioBackend::create(&error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override {
        // Also runs when creation failed in SetUp; resetting an empty pointer does nothing.
        audio.reset();
        fishtest::EngineTest::TearDown();
    }
    std::unique_ptr<fishhost::SdlAudioBackend> audio;
};

TEST_F(SdlAudioBackendTest, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(-1);  // clamped, not refused
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("missing.ogg", false);  // logged, nothing plays
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioBackendTest, EffectsGetTheirOwnIdsAndAMissingFileGetsNone) {
    unsigned a = audio->playEffect("long.wav", true);
    unsigned b = audio->playEffect("long.wav", false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio->playEffect("missing.wav", false), 0u);
    // With -1 SDL_mixer returns the number of playing channels. The missing file must not have
    // taken one, so the count stays at two.
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->pauseEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->resumeEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->pauseAllEffects();
    // A paused channel still counts as playing for SDL_mixer, so pausing has to be checked with
    // Mix_Paused and stopping with Mix_Playing.
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->resumeAllEffects();
    audio->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->stopEffect(b);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, AStaleIdDoesNotReachTheEffectNowOnItsChannel) {
    unsigned a = audio->playEffect("long.wav", false);
    audio->stopEffect(a);
    unsigned c = audio->playEffect("long.wav", false);  // takes the freed channel
    // The id in a is out of date, although its channel is busy again with c. If ids were mere
    // channel numbers, these two calls would stop or pause the new effect and the counts below
    // would show it.
    audio->stopEffect(a);
    audio->pauseEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->setEffectsVolume(0.5f);
    audio->unloadEffect("long.wav");  // stops what it plays before freeing it
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_NE(audio->playEffect("long.wav", false), c);  // loaded again, a new id
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Over the built asset pack: the sounds the client ships, through SDL's dummy driver.
class SdlAudioPackTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        // Installed before the backend is created, so errors logged during its creation are
        // collected too. Lower levels are ignored.
        eng::Log::setSink([this](eng::LogLevel level, const std::string&, const std::string& text) {
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
        std::string error;
        audio = fishhost::SdlAudioBackend::create(&error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override {
        audio.reset();
        fishtest::EngineTest::TearDown();
    }
    // The channel that plays, or -1 unless exactly one does.
    static int onlyPlayingChannel() {
        int found = -1;
        // Mix_AllocateChannels(-1) returns the current number of channels without changing it.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (!Mix_Playing(channel)) continue;
            // A second playing channel makes the answer ambiguous, so the search gives up instead
            // of returning the first one.
            if (found >= 0) return -1;
            found = channel;
        }
        return found;
    }
    // Seconds of sound in a chunk decoded to the device's format.
    static double chunkSeconds(const Mix_Chunk& chunk) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // The query fails when no device is open. The zero returned then falls below the lower
        // bound the caller checks.
        if (!Mix_QuerySpec(&frequency, &format, &channels)) return 0;
        // Bytes divided by bytes per second. At 44100 Hz, stereo, 16-bit, a second takes 176400
        // bytes, so a chunk of 141120 bytes lasts 0.8 s. The cast makes the division a
        // floating-point one.
        return chunk.alen / (static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }

    std::unique_ptr<fishhost::SdlAudioBackend> audio;
    std::vector<std::string> errors;
};

TEST_F(SdlAudioPackTest, TheOggMusicAndTheMp3EffectDecodeAndPlay) {
    audio->playBackgroundMusic("FishSounds/bgm/LoginScenBackgroundMusic.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // A null argument asks for the type of the music now playing, which shows that the Ogg decoder
    // took it.
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_OGG);

    // Looping, so it still plays however slowly the test runs.
    unsigned id = audio->playEffect("FishSounds/effect/electric_sound.mp3", true);
    ASSERT_NE(id, 0u);
    int channel = onlyPlayingChannel();
    // Must be fatal, because the chunk of this channel is dereferenced below.
    ASSERT_GE(channel, 0);
    // The generator writes 0.8 s; the decoder may pad it a little.
    const double seconds = chunkSeconds(*Mix_GetChunk(channel));
    EXPECT_GT(seconds, 0.75);
    EXPECT_LT(seconds, 0.9);

    audio->stopEffect(id);
    // Music does not occupy a mixer channel, so the count drops to zero while the music goes on.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(SdlAudioPackTest, EverySoundTheListsNameLoads) {
    const struct {
        const char* file;
        const char* prefix;
        bool music;
    } lists[] = {{"FishSounds/FishSoundsBgMusic.xml", "BackGroundMusic_", true},
                 {"FishSounds/FishSoundsEffect.xml", "Effect_", false}};
    for (const auto& list : lists) {
        eng::Dictionary* sounds = eng::Dictionary::createWithContentsOfFile(list.file);
        ASSERT_NE(sounds, nullptr) << list.file;
        // An empty list would skip the loop below and let the test pass without loading anything.
        ASSERT_GT(sounds->count(), 0u);
        // Keys are numbered from 1, as in Effect_1, Effect_2. Running up to the entry count means
        // that a gap in the numbering, or an entry with another kind of key, ends in an empty path
        // and fails.
        for (size_t i = 1; i <= sounds->count(); ++i) {
            std::string path = sounds->valueForKey(list.prefix + std::to_string(i));
            ASSERT_FALSE(path.empty()) << list.file << " has no entry " << i;
            if (list.music)
                audio->preloadBackgroundMusic(path);
            else
                audio->preloadEffect(path);
        }
    }
    // Checked after both lists, so one run reports the load errors of music and effects together.
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
