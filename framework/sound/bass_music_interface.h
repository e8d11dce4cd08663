#pragma once
// The music player of the game: tracks are files held in memory and played by the music
// engine, as streams (Ogg Vorbis, MP3, WAV) or, for every other extension, as module music.
// Track volumes reach the engine in whole hundredths, as the original library took them.

#include "framework/sound/music_engine.h"
#include "framework/sound/music_interface.h"
#include "platform/window_system.h"

#include <map>
#include <memory>

namespace Tulo {

class BassMusicInterface : public MusicInterface {
public:
    // The window is kept for callers that pass one; it is not needed here.
    BassMusicInterface(platform::AudioSystem* audio, platform::WindowHandle window);
    ~BassMusicInterface() override;

    bool LoadTrack(int id, const std::string& fileName) override;
    void PlayTrack(int id, int offset, bool noLoop) override;
    void StopTrack(int id) override;
    void PauseTrack(int id) override;
    void ResumeTrack(int id) override;
    void StopAllTracks() override;
    void UnloadTrack(int id) override;
    void UnloadAllTracks() override;
    void PauseAllTracks() override;
    void ResumeAllTracks() override;
    void FadeInTrack(int id, int offset, double speed, bool noLoop) override;
    void FadeOutTrack(int id, bool stopAtSilence, double speed) override;
    void FadeOutAllTracks(bool stopAtSilence, double speed) override;
    void SetTrackVolume(int id, double volume) override;
    void SetTrackVolumeCap(int id, double cap) override;
    bool IsTrackPlaying(int id) override;
    void SetMasterMusicVolume(double volume) override;
    void SetTrackAmplify(int id, double amplification) override;
    void UpdateFades() override;

    // For tests and diagnostics.
    [[nodiscard]] const MusicTrackRecord* FindTrack(int id) const;
    [[nodiscard]] MusicEngine& Engine() { return engine; }

private:
    MusicTrackRecord* Track(int id);
    void ApplyVolume(const MusicTrackRecord& track);
    // Starts a stopped stream as a play or a fade-in does.
    void StartStream(const MusicTrackRecord& track, int offset, bool noLoop);
    // Starts a stopped module at a place in its order list.
    void StartModule(const MusicTrackRecord& track, int order, bool noLoop);

    MusicEngine engine;
    std::map<int, MusicTrackRecord> tracks;
};

}  // namespace Tulo
