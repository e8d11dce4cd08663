/*
 * Turns calls on track ids into calls on the engine channel whose handle the track's record keeps;
 * an id without a track is ignored.
 */
#include "framework/sound/engine_music_interface.h"

namespace Tulo {

void EngineMusicInterface::StopTrack(int id)
{
    if (MusicTrackRecord* track = Track(id)) {
        track->volume = 0.0;
        engine.Stop(track->handle);
    }
}

void EngineMusicInterface::PauseTrack(int id)
{
    if (MusicTrackRecord* track = Track(id))
        engine.Pause(track->handle);
}

void EngineMusicInterface::StopAllTracks()
{
    for (auto& [id, track] : tracks) {
        track.volume = 0.0;
        engine.Stop(track.handle);
    }
}

void EngineMusicInterface::SetTrackVolume(int id, double volume)
{
    if (MusicTrackRecord* track = Track(id)) {
        track->volume = volume;
        ApplyVolume(*track);
    }
}

bool EngineMusicInterface::IsTrackPlaying(int id)
{
    // Sample tracks answer for their own channel.
    const MusicTrackRecord* track = Track(id);
    // A paused track answers false, as do an unknown id and a stream that has run out.
    return track && engine.IsActive(track->handle) == MusicEngine::playing;
}

void EngineMusicInterface::UpdateFades()
{
    for (auto& [id, track] : tracks) {
        if (track.fadeStep == 0.0)
            continue;
        // The volume is applied after a stop too, so the engine holds the value at which the fade
        // ended.
        if (AdvanceFade(track))
            engine.Stop(track.handle);
        ApplyVolume(track);
    }
}

}  // namespace Tulo
