#pragma once
// The second music player, for runs that ask for it, named after the second music library the
// game was written for (FMOD, a Windows DLL); here it plays through our own music engine: module
// songs (LoadTrack, whatever the extension) and sample tracks, Ogg Vorbis files decoded whole and
// played from memory, either alone or as an intro joined to a loop that repeats. Decoded samples
// are cached as plain wave files below the common data folder, keyed by the source's path, and
// decoded again when the source is newer than its cache. Volumes reach the engine as whole
// percents of the track volume times the master volume.

#include "framework/sound/engine_music_interface.h"
#include "platform/window_system.h"

#include <optional>

namespace Tulo {

class FModMusicInterface : public EngineMusicInterface {
public:
    FModMusicInterface(platform::AudioSystem* audio, platform::WindowHandle window);

    bool LoadTrack(int id, const std::string& fileName) override;
    void PlayTrack(int id, int offset, bool noLoop) override;
    void ResumeTrack(int id) override;
    void FadeInTrack(int id, int offset, double speed, bool noLoop) override;
    void FadeOutTrack(int id, bool stopAtSilence, double speed) override;
    void SetMasterMusicVolume(double volume) override;

    // An intro and a loop (paths without ".ogg") joined into one track that plays the intro
    // once and then repeats the loop; false when either does not load or their formats differ.
    virtual bool LoadSampleTrackPair(int id, const std::string& introPath, const std::string& loopPath, bool loop);
    // One Ogg Vorbis file (path without ".ogg") as a track; loop: it repeats.
    virtual bool LoadSampleTrack(int id, const std::string& path, bool loop);

    // The decoded samples of path + ".ogg", from the cache when it is not older than the source.
    [[nodiscard]] std::optional<DecodedSound> LoadCachedSample(const std::string& path);

private:
    void ApplyVolume(const MusicTrackRecord& track) override;
    void Insert(int id, std::uint32_t handle, bool loop);
    // Where a play or a fade-in starts a song: a place in its order list (-1: none).
    void StartSong(const MusicTrackRecord& track, int offset, bool noLoop, bool restart);

    double masterVolume = 1.0;
    int songVolumeScale = 100;
    int sampleVolumeScale = 100;
};

}  // namespace Tulo
