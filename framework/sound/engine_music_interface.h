#pragma once
// What both music players share: the music engine they play through, their tracks by id, and the
// operations that work the same on either (stopping, pausing, volumes, fades). A player adds
// loading, starting and how a track's volume reaches the engine.

#include "framework/sound/music_engine.h"
#include "framework/sound/music_interface.h"

#include <map>

namespace Tulo {

class EngineMusicInterface : public MusicInterface {
public:
    explicit EngineMusicInterface(platform::AudioSystem* audio) : engine(audio) {}

    void StopTrack(int id) override;
    void PauseTrack(int id) override;
    void StopAllTracks() override;
    void SetTrackVolume(int id, double volume) override;
    bool IsTrackPlaying(int id) override;
    void UpdateFades() override;

    // For tests and diagnostics.
    [[nodiscard]] const MusicTrackRecord* FindTrack(int id) const { return FindTrackRecord(tracks, id); }
    [[nodiscard]] MusicEngine& Engine() { return engine; }

protected:
    [[nodiscard]] MusicTrackRecord* Track(int id) { return FindTrackRecord(tracks, id); }
    // The track's volume as the player hands it to the engine.
    virtual void ApplyVolume(const MusicTrackRecord& track) = 0;

    MusicEngine engine;
    std::map<int, MusicTrackRecord> tracks;
};

}  // namespace Tulo
