#pragma once
// The application's sound: the sound manager and the music interface it makes, the music,
// effects and master levels, and the mute count through which independent reasons to be silent
// (the player's choice, a minimised window, demo fast-forward) nest. Owned by the application.

#include "platform/window_system.h"

#include <cstdint>
#include <memory>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class MusicInterface;
class SoundManager;
class TuloAppBase;

class AppSoundLevels {
public:
    explicit AppSoundLevels(TuloAppBase& app);
    ~AppSoundLevels();
    AppSoundLevels(const AppSoundLevels&) = delete;
    AppSoundLevels& operator=(const AppSoundLevels&) = delete;

    // Plays the sound once, discarded when it ends; nothing when it cannot be played.
    void PlaySampleWithPan(int id, int pan);
    // The system's wave-out level, 0 to 1 (0 without a sound manager).
    [[nodiscard]] double GetMasterLevel();
    [[nodiscard]] double GetMusicLevel();
    [[nodiscard]] double GetSfxLevel();
    [[nodiscard]] bool IsMuted();
    // Stores the effects level and sets the system's wave-out level to it.
    void SetSfxMasterLevel(double level);
    // Store the level; the device gets it, or 0 while muted.
    void SetMusicLevel(double level);
    void SetSfxLevel(double level);
    // One more (or one fewer) reason to be silent; automatic ones (a minimised window, demo
    // fast-forward) are not saved as the player's choice. Both apply the stored levels again.
    void Mute(bool automatic);
    void Unmute(bool automatic);
    // The music interface of a run: the silent one with mNoSound, the second player with
    // mUseFMod, else the usual player.
    [[nodiscard]] std::unique_ptr<MusicInterface> MakeMusicInterface(platform::WindowHandle window);
    // Creates the sound manager (unless one exists) and the music interface with the stored levels.
    void StartSound();
    // Demo playback: switches the playback's music and effects off, or back to where they were.
    void ToggleDemoSound();

    // The stored levels (0 to 1) and mute counts, as the settings read and write them; the
    // device gets them through SetMusicLevel, SetSfxLevel and Mute.
    [[nodiscard]] double MusicVolume() const { return mMusicVolume; }
    [[nodiscard]] double SfxVolume() const { return mSfxVolume; }
    [[nodiscard]] std::int32_t MuteCount() const { return mMuteCount; }
    [[nodiscard]] std::int32_t AutoMuteCount() const { return mAutoMuteCount; }
    // The sound manager and the music interface (null before StartSound and without them).
    [[nodiscard]] SoundManager* GetSoundManager() const { return mSoundManager.get(); }
    [[nodiscard]] MusicInterface* GetMusicInterface() const { return mMusicInterface.get(); }

private:
    // Only the application changes these: the settings it reads, and the devices it drops at
    // close-down.
    friend class TuloAppBase;
    friend struct testing::AppPartsAccess;
    void SetMusicVolume(double value) { mMusicVolume = value; }
    void SetSfxVolume(double value) { mSfxVolume = value; }
    void SetMuteCount(std::int32_t value) { mMuteCount = value; }
    void SetSoundManager(std::unique_ptr<SoundManager> manager);
    void SetMusicInterface(std::unique_ptr<MusicInterface> music);
    void SetAutoMuteCount(std::int32_t value) { mAutoMuteCount = value; }
    // A run without sound devices (see MakeMusicInterface).
    void SetNoSound(bool value) { mNoSound = value; }

    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    std::int32_t mMuteCount = 0;
    std::int32_t mAutoMuteCount = 0;
    bool mNoSound = false;
    bool mUseFMod = false;
    std::unique_ptr<SoundManager> mSoundManager;
    std::unique_ptr<MusicInterface> mMusicInterface;

    TuloAppBase& mApp;
};

}  // namespace Tulo
