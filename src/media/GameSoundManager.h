#pragma once

#include <string>

// The one entry point for music and sound effects: FishSoundManager takes an
// action code, a path and the caller's effect id and makes the matching call to
// the engine's audio player. Also preloads the sounds the two sound lists name
// and applies the volumes the settings screen saved. Main thread.
class GameSoundManager {
public:
    // The action codes of FishSoundManager; any other code does nothing.
    enum Action : int {
        kPlayMusic = 0,  // the path as background music, looping
        kStopMusic = 1,
        kPauseMusic = 2,
        kResumeMusic = 3,
        kRewindMusic = 4,
        kIsMusicPlaying = 5,     // returns 1 while music plays, else 0
        kPlayEffect = 6,         // once; its id goes to the effect id
        kPlayLoopingEffect = 7,  // looping; its id goes to the effect id
        kStopEffect = 8,         // the effect whose id the caller holds
        kPauseEffect = 9,
        kResumeEffect = 10,
        kStopAllEffects = 11,
        kPauseAllEffects = 12,
        kResumeAllEffects = 13,
        kRaiseMusicVolume = 14,  // by kVolumeStep
        kLowerMusicVolume = 15,
        kRaiseEffectVolume = 16,
        kLowerEffectVolume = 17,
        kPlayOtherSeatEffect = 18,  // as kPlayEffect, only with other-seat sounds on
    };

    static constexpr const char* kMusicListFile = "FishSounds/FishSoundsBgMusic.xml";
    static constexpr const char* kMusicKeyPrefix = "BackGroundMusic_";
    static constexpr const char* kEffectListFile = "FishSounds/FishSoundsEffect.xml";
    static constexpr const char* kEffectKeyPrefix = "Effect_";
    // Settings keys; each holds volume + 1, so 0 (or no key) means never saved.
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectVolumeKey = "EffectVolume";
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr float kVolumeStep = 0.1f;

    // The process-wide manager, made on first use.
    static GameSoundManager* getInstance();
    static void destroyInstance();

    // Preloads the music under "BackGroundMusic_<i>" and the effects under
    // "Effect_<i>", i = 1 .. the list's number of entries; a number without an
    // entry is skipped and a list that cannot be read preloads nothing.
    void initGameSound();
    // Applies the saved volumes to the audio player: both kDefaultVolume when
    // neither was saved, else each saved value - 1 (-1 for the one never saved,
    // which the audio player clamps to 0).
    void initSoundsVolume();
    // Preloads one background music file.
    void initSoundsResources(const std::string& path);
    // Unloads one effect.
    void releaseSoundsResources(const std::string& path);
    // Runs one Action; returns 1, except for kIsMusicPlaying.
    int FishSoundManager(int& effectId, const std::string& path, int action);

    // The settings screen's starting values; set at creation only (the audio
    // player's own volumes are those that initSoundsVolume and the actions set).
    float getMusicVolume() const { return musicVolume_; }
    float getEffectVolume() const { return effectVolume_; }
    bool isOtherSeatSoundsOn() const { return otherSeatSounds_; }
    void setOtherSeatSoundsOn(bool on) { otherSeatSounds_ = on; }

private:
    GameSoundManager() = default;

    float musicVolume_ = kDefaultVolume;
    float effectVolume_ = kDefaultVolume;
    bool otherSeatSounds_ = false;
};

// The process-wide sound manager.
GameSoundManager* GetSoundManager();
