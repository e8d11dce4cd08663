// The framework's layer of sound: the sound manager and the music interface it makes, and the
// music, effects and master levels with the nesting mute count.
#include "framework/app/app_sound_levels.h"

#include "framework/app/tulo_app_base.h"

#include "framework/sound/bass_music_interface.h"
#include "framework/sound/dsound_manager.h"
#include "framework/sound/fmod_music_interface.h"
#include "framework/sound/music_interface.h"

namespace Tulo {

// Passes mApp to the member initialiser and makes no sound objects; they come from StartSound or
// the two setters.
AppSoundLevels::AppSoundLevels(TuloAppBase& app) : mApp(app) {}

AppSoundLevels::~AppSoundLevels() = default;

// Builds the sound manager just when none is held, so one handed over earlier through
// SetSoundManager is kept, while the music interface is replaced on each call. Each level is sent
// after its object exists, because the level setters store the value but skip an object that is
// missing.
void AppSoundLevels::StartSound()
{
    if (!mSoundManager)
        mSoundManager = std::make_unique<DSoundManager>(mApp.Services().audio.get(), mApp.Services().windows.get(), *mApp.Services().clock,
                                                        mNoSound ? platform::no_window : mApp.Window().MainWindow(), mUseFMod);
    SetSfxLevel(mSfxVolume);
    mMusicInterface = MakeMusicInterface(mApp.Window().InvisibleWindow());
    SetMusicLevel(mMusicVolume);
}

void AppSoundLevels::SetSoundManager(std::unique_ptr<SoundManager> manager)
{
    mSoundManager = std::move(manager);
}

void AppSoundLevels::SetMusicInterface(std::unique_ptr<MusicInterface> music)
{
    mMusicInterface = std::move(music);
}

std::unique_ptr<MusicInterface> AppSoundLevels::MakeMusicInterface(platform::WindowHandle window)
{
    // The silent choice is tested before FMod, so it wins when both flags are set. It returns the
    // plain base interface rather than null.
    if (mNoSound)
        return std::make_unique<MusicInterface>();
    if (mUseFMod)
        return std::make_unique<FModMusicInterface>(mApp.Services().audio.get(), mApp.Window().InvisibleWindow());
    return std::make_unique<BassMusicInterface>(mApp.Services().audio.get(), mApp.Window().InvisibleWindow());
}

void AppSoundLevels::PlaySampleWithPan(int id, int pan)
{
    if (!mSoundManager)
        return;
    // No instance for this id means the sample is skipped quietly.
    if (SoundInstance* instance = mSoundManager->CreateInstance(id)) {
        instance->SetInstancePan(pan);
        instance->Start(false, true);
    }
}

double AppSoundLevels::GetMasterLevel()
{
    return mSoundManager ? mSoundManager->GetSystemWaveVolume() : 0.0;
}

double AppSoundLevels::GetMusicLevel()
{
    return mMusicVolume;
}

double AppSoundLevels::GetSfxLevel()
{
    return mSfxVolume;
}

bool AppSoundLevels::IsMuted()
{
    return mMuteCount > 0;
}

void AppSoundLevels::SetSfxMasterLevel(double level)
{
    mSfxVolume = level;
    if (mSoundManager)
        mSoundManager->SetSystemWaveVolume(level);
}

void AppSoundLevels::SetMusicLevel(double level)
{
    mMusicVolume = level;
    if (mMusicInterface)
        mMusicInterface->SetMasterMusicVolume(mMuteCount > 0 ? 0.0 : level);
}

void AppSoundLevels::SetSfxLevel(double level)
{
    mSfxVolume = level;
    if (mSoundManager)
        mSoundManager->SetEffectsVolume(mMuteCount > 0 ? 0.0 : level);
}

void AppSoundLevels::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    // Setting the stored levels again is what applies the new count to both outputs.
    SetMusicLevel(mMusicVolume);
    SetSfxLevel(mSfxVolume);
}

void AppSoundLevels::Unmute(bool automatic)
{
    // Mutes nest, so two calls of Mute need two of Unmute before sound returns. An extra call at
    // zero leaves both counts alone.
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic && mAutoMuteCount > 0)
            --mAutoMuteCount;
    }
    SetMusicLevel(mMusicVolume);
    SetSfxLevel(mSfxVolume);
}

void AppSoundLevels::ToggleDemoSound()
{
    if (GetMusicLevel() == 0.0) {
        SetMusicLevel(mApp.Demo().SavedMusicLevel());
    } else {
        // The level must be saved before it is set to zero, since SetMusicLevel overwrites
        // mMusicVolume. Music and effects are toggled separately, each by its own stored level.
        mApp.Demo().SetSavedMusicLevel(mMusicVolume);
        SetMusicLevel(0.0);
    }
    if (GetSfxLevel() == 0.0) {
        SetSfxLevel(mApp.Demo().SavedSfxLevel());
    } else {
        mApp.Demo().SetSavedSfxLevel(mSfxVolume);
        SetSfxLevel(0.0);
    }
}

}  // namespace Tulo
