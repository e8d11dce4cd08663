#pragma once
// The second music player, for runs that ask for it: module songs (LoadTrack, whatever the
// extension) and sample tracks, Ogg Vorbis files decoded whole and played from memory, either
// alone or as an intro joined to a loop that repeats. Decoded samples are cached as plain wave
// files below the common data folder, keyed by the source's path, and decoded again when the
// source is newer than its cache. Volumes reach the engine as whole percents of the track
// volume times the master volume.

#include "framework/sound/music_engine.h"
#include "framework/sound/music_interface.h"
#include "platform/window_system.h"

#include <map>
#include <optional>

namespace Tulo {

class FModMusicInterface : public MusicInterface {
public:
    FModMusicInterface(platform::AudioSystem* audio, platform::WindowHandle window);
    ~FModMusicInterface() override;

    bool LoadTrack(int id, const std::string& fileName) override;
    void PlayTrack(int id, int offset, bool noLoop) override;
    void StopTrack(int id) override;
    void PauseTrack(int id) override;
    void ResumeTrack(int id) override;
    void StopAllTracks() override;
    void FadeInTrack(int id, int offset, double speed, bool noLoop) override;
    void FadeOutTrack(int id, bool stopAtSilence, double speed) override;
    void FadeOutAllTracks(bool stopAtSilence, double speed) override;
    void SetTrackVolume(int id, double volume) override;
    bool IsTrackPlaying(int id) override;
    void SetMasterMusicVolume(double volume) override;
    void UpdateFades() override;

    // An intro and a loop (paths without ".ogg") joined into one track that plays the intro
    // once and then repeats the loop; false when either does not load or their formats differ.
    virtual bool LoadSampleTrackPair(int id, const std::string& introPath, const std::string& loopPath, bool loop);
    // One Ogg Vorbis file (path without ".ogg") as a track; loop: it repeats.
    virtual bool LoadSampleTrack(int id, const std::string& path, bool loop);

    [[nodiscard]] const MusicTrackRecord* FindTrack(int id) const;
    [[nodiscard]] MusicEngine& Engine() { return engine; }
    // The decoded samples of path + ".ogg", from the cache when it is not older than the source.
    [[nodiscard]] std::optional<DecodedSound> LoadCachedSample(const std::string& path);

private:
    MusicTrackRecord* Track(int id);
    void ApplyVolume(const MusicTrackRecord& track);
    void Insert(int id, std::uint32_t handle, bool loop);
    // Where a play or a fade-in starts a song: a place in its order list (-1: none).
    void StartSong(const MusicTrackRecord& track, int offset, bool noLoop, bool restart);

    MusicEngine engine;
    std::map<int, MusicTrackRecord> tracks;
    double masterVolume = 1.0;
    int songVolumeScale = 100;
    int sampleVolumeScale = 100;
};

}  // namespace Tulo
