#pragma once
// The game's first music player, the one its sound code calls "bass": tracks are files held in
// memory and played by our own music engine, as streams (Ogg Vorbis, MP3, WAV) or, for every
// other extension, as module music. Track volumes reach the engine in whole hundredths, the
// steps this player's callers set them in.

#include "framework/sound/engine_music_interface.h"
#include "platform/window_system.h"

namespace Tulo {

class BassMusicInterface : public EngineMusicInterface {
public:
    // The window is kept for callers that pass one; it is not needed here.
    BassMusicInterface(platform::AudioSystem* audio, platform::WindowHandle window);

    bool LoadTrack(int id, const std::string& fileName) override;
    void PlayTrack(int id, int offset, bool noLoop) override;
    void ResumeTrack(int id) override;
    void UnloadTrack(int id) override;
    void UnloadAllTracks() override;
    void PauseAllTracks() override;
    void ResumeAllTracks() override;
    void FadeInTrack(int id, int offset, double speed, bool noLoop) override;
    void FadeOutTrack(int id, bool stopAtSilence, double speed) override;
    void SetTrackVolumeCap(int id, double cap) override;
    void SetMasterMusicVolume(double volume) override;
    void SetTrackAmplify(int id, double amplification) override;

private:
    void ApplyVolume(const MusicTrackRecord& track) override;
    // Starts a stopped stream as a play or a fade-in does.
    void StartStream(const MusicTrackRecord& track, int offset, bool noLoop);
    // Starts a stopped module at a place in its order list.
    void StartModule(const MusicTrackRecord& track, int order, bool noLoop);
};

}  // namespace Tulo
