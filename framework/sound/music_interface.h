#pragma once
// The application's music: tracks loaded from files under ids the caller chooses, played,
// paused, stopped and faded by a per-track volume that moves one fixed step at every update
// of the application. This base class is also the player of a run without sound: every
// operation does nothing. Volumes are linear, 1.0 full; fade speeds are volume per update.

#include <cstdint>
#include <string>

namespace Tulo {

class MusicInterface {
public:
    virtual ~MusicInterface() = default;
    // False when the file cannot be opened or played.
    virtual bool LoadTrack(int id, const std::string& fileName) { return false; }
    // offset: -1 continues where the track stands, 0 starts it over, more starts at that byte
    // of the decoded samples (for module music: at that place in its order list).
    virtual void PlayTrack(int id, int offset, bool noLoop) {}
    virtual void StopTrack(int id) {}
    virtual void PauseTrack(int id) {}
    virtual void ResumeTrack(int id) {}
    virtual void StopAllTracks() {}
    virtual void UnloadTrack(int id) {}
    virtual void UnloadAllTracks() {}
    virtual void PauseAllTracks() {}
    virtual void ResumeAllTracks() {}
    // Starts the track (as PlayTrack) with its volume rising by speed at every update up to its cap.
    virtual void FadeInTrack(int id, int offset, double speed, bool noLoop) {}
    // The volume falls by speed at every update; with stopAtSilence the track stops below 0.
    virtual void FadeOutTrack(int id, bool stopAtSilence, double speed) {}
    virtual void SetTrackVolume(int id, double volume) {}
    // The volume that fades rise to and PlayTrack starts at (1.0 at load).
    virtual void SetTrackVolumeCap(int id, double cap) {}
    [[nodiscard]] virtual bool IsTrackPlaying(int id) { return false; }
    // The volume of all music, 0 to 1.
    virtual void SetMasterMusicVolume(double volume) {}
    virtual void SetTrackAmplify(int id, double amplification) {}
    // One update's step of every running fade.
    virtual void UpdateFades() {}
};

// What both players keep per track besides the engine's channel.
struct MusicTrackRecord {
    std::uint32_t handle = 0;  // the engine's channel
    double volume = 0.0;
    double fadeStep = 0.0;     // added at every update; 0: no fade
    double volumeCap = 1.0;
    bool stopAtSilence = false;
    bool loop = false;         // sample tracks of the second player: the sample loops
};

// The record of the id in a player's track map; null when none.
template <class Tracks>
auto FindTrackRecord(Tracks& tracks, int id) -> decltype(&tracks.begin()->second)
{
    const auto it = tracks.find(id);
    return it == tracks.end() ? nullptr : &it->second;
}

// One update's step of a fade: the volume moves by the step, stops at the cap, and below 0
// becomes 0. Returns true when the track falls silent with stopAtSilence (the caller stops it).
// A fade that lands exactly on 0 stops only at the next step.
[[nodiscard]] bool AdvanceFade(MusicTrackRecord& track);

}  // namespace Tulo
