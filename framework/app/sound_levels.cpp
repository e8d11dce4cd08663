// The framework's layer of sound: the sound manager and the music interface it makes, and the
// music, effects and master levels with the nesting mute count.
#include "framework/app/tulo_app_base.h"

#include "framework/sound/bass_music_interface.h"
#include "framework/sound/dsound_manager.h"
#include "framework/sound/fmod_music_interface.h"
#include "framework/sound/music_interface.h"

namespace Tulo {

void TuloAppBase::StartSound()
{
    if (!mSoundManager)
        mSoundManager = std::make_unique<DSoundManager>(mServices.audio.get(), mServices.windows.get(), *mServices.clock,
                                                        mNoSound ? platform::no_window : mMainWindow.load(), mUseFMod);
    SetSfxLevel(mSfxVolume);
    mMusicInterface = MakeMusicInterface(mInvisibleWindow);
    SetMusicLevel(mMusicVolume);
}

std::unique_ptr<MusicInterface> TuloAppBase::MakeMusicInterface(platform::WindowHandle window)
{
    if (mNoSound)
        return std::make_unique<MusicInterface>();
    if (mUseFMod)
        return std::make_unique<FModMusicInterface>(mServices.audio.get(), mInvisibleWindow);
    return std::make_unique<BassMusicInterface>(mServices.audio.get(), mInvisibleWindow);
}

void TuloAppBase::PlaySampleWithPan(int id, int pan)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->CreateInstance(id)) {
        instance->SetInstancePan(pan);
        instance->Start(false, true);
    }
}

void TuloAppBase::PlaySample(int id)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->CreateInstance(id))
        instance->Start(false, true);
}

double TuloAppBase::GetMasterLevel()
{
    return mSoundManager ? mSoundManager->GetSystemWaveVolume() : 0.0;
}

double TuloAppBase::GetMusicLevel()
{
    return mMusicVolume;
}

double TuloAppBase::GetSfxLevel()
{
    return mSfxVolume;
}

bool TuloAppBase::IsMuted()
{
    return mMuteCount > 0;
}

void TuloAppBase::SetSfxMasterLevel(double level)
{
    mSfxVolume = level;
    if (mSoundManager)
        mSoundManager->SetSystemWaveVolume(level);
}

void TuloAppBase::SetMusicLevel(double level)
{
    mMusicVolume = level;
    if (mMusicInterface)
        mMusicInterface->SetMasterMusicVolume(mMuteCount > 0 ? 0.0 : level);
}

void TuloAppBase::SetSfxLevel(double level)
{
    mSfxVolume = level;
    if (mSoundManager)
        mSoundManager->SetEffectsVolume(mMuteCount > 0 ? 0.0 : level);
}

void TuloAppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    SetMusicLevel(mMusicVolume);
    SetSfxLevel(mSfxVolume);
}

void TuloAppBase::Unmute(bool automatic)
{
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic && mAutoMuteCount > 0)
            --mAutoMuteCount;
    }
    SetMusicLevel(mMusicVolume);
    SetSfxLevel(mSfxVolume);
}

void TuloAppBase::ToggleDemoSound()
{
    if (GetMusicLevel() == 0.0) {
        SetMusicLevel(mDemo.mSavedMusicLevel);
    } else {
        mDemo.mSavedMusicLevel = mMusicVolume;
        SetMusicLevel(0.0);
    }
    if (GetSfxLevel() == 0.0) {
        SetSfxLevel(mDemo.mSavedSfxLevel);
    } else {
        mDemo.mSavedSfxLevel = mSfxVolume;
        SetSfxLevel(0.0);
    }
}

}  // namespace Tulo
