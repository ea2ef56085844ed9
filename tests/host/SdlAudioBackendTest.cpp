#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "host/core/SdlAudioBackend.h"
#include "support/EngineTest.h"

namespace {

// A mono 16-bit PCM WAV of `samples` samples of a square wave.
void writeWav(const std::string& path, uint32_t samples) {
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    put32(b, 36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, 22050);
    put32(b, 44100);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) put16(b, (i / 50) % 2 ? 0x2000 : 0xE000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class SdlAudioBackendTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        writeWav(scratchDir() + "long.wav", 22050 * 30);
        eng::FileUtils::getInstance().setResourceRoot(scratchDir());
        std::string error;
        audio = fishhost::SdlAudioBackend::create(&error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override {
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
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->pauseEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->resumeEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->pauseAllEffects();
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

}  // namespace
