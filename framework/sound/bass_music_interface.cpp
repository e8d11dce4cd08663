/*
 * Plays music tracks by id through the engine. LoadTrack picks stream or module by extension and
 * keeps the engine handle in a record in tracks; the other methods look that record up with Track
 * and do nothing for an unknown id. The record holds volume, cap, fade step and the
 * stop-at-silence flag, and ApplyVolume passes its volume on, so a changed volume is heard after
 * that call. Starting a track means stopping it first and then going through StartStream or
 * StartModule.
 */
#include "framework/sound/bass_music_interface.h"

#include "framework/util/buffer.h"
#include "framework/pak/whole_file.h"

#include "base/log/log.h"
#include "framework/util/text_utils.h"

#include <cctype>

namespace Tulo {

namespace {

std::string LowerExtension(const std::string& fileName)
{
    // Without a dot the extension is empty and the file is taken as a module. A dot in a folder
    // name does no harm, since the text after it then holds a slash and matches no stream type.
    const std::size_t dot = fileName.rfind('.');
    return LowerCase(dot == std::string::npos ? std::string() : fileName.substr(dot + 1));
}

// The engine takes volumes as the library did: whole hundredths.
double Hundredths(double volume)
{
    // The cast cuts rather than rounds: 0.755 becomes 0.75, and anything below 0.01 becomes
    // silence.
    return static_cast<int>(volume * 100.0) / 100.0;
}

}  // namespace

BassMusicInterface::BassMusicInterface(platform::AudioSystem* audio, platform::WindowHandle) : EngineMusicInterface(audio) {}

void BassMusicInterface::ApplyVolume(const MusicTrackRecord& track)
{
    engine.SetVolume(track.handle, Hundredths(track.volume));
}

bool BassMusicInterface::LoadTrack(int id, const std::string& fileName)
{
    Buffer file;
    if (!ReadWholeFile(fileName, file))
        return false;
    const std::string extension = LowerExtension(fileName);
    std::uint32_t handle = 0;
    if (extension == "wav" || extension == "ogg" || extension == "mp3") {
        handle = engine.StreamCreate(std::vector<std::uint8_t>(file.Data(), file.Data() + file.ByteLength()), fileName);
    } else {
        handle = engine.ModuleCreate(std::vector<std::uint8_t>(file.Data(), file.Data() + file.ByteLength()), fileName);
    }
    // The old track under this id is still untouched here, so a failed load leaves it in place.
    if (handle == 0)
        return false;
    // A second load under an id replaces the first, which would otherwise stay loaded unseen.
    UnloadTrack(id);
    // A fresh record: the volume, cap and fade of a replaced track are not carried over.
    MusicTrackRecord track;
    track.handle = handle;
    tracks[id] = track;
    return true;
}

void BassMusicInterface::StartStream(const MusicTrackRecord& track, int offset, bool noLoop)
{
    engine.SetLoop(track.handle, !noLoop);
    // An offset of -1 goes on from where the stream stands, 0 starts over, and a positive one
    // starts over and then moves. The move comes after Play, whose restart would undo it.
    engine.Play(track.handle, offset != -1);
    if (offset > 0)
        (void)engine.SetPosition(track.handle, static_cast<std::uint64_t>(offset));
}

void BassMusicInterface::StartModule(const MusicTrackRecord& track, int order, bool noLoop)
{
    // Only the low 16 bits name the place; one the tune does not have (as -1 gives) leaves the
    // module where it stands.
    (void)engine.SetOrder(track.handle, order & 0xFFFF);
    // Play gets no restart here, which would throw away the order just set.
    engine.SetLoop(track.handle, !noLoop);
    engine.Play(track.handle, false);
}

void BassMusicInterface::PlayTrack(int id, int offset, bool noLoop)
{
    MusicTrackRecord* track = Track(id);
    if (!track)
        return;
    // A play begins at full cap and cancels a running fade, unlike FadeInTrack, which keeps the
    // present volume.
    track->volume = track->volumeCap;
    track->fadeStep = 0.0;
    track->stopAtSilence = noLoop;
    ApplyVolume(*track);
    engine.Stop(track->handle);
    if (engine.IsModule(track->handle))
        StartModule(*track, offset, noLoop);
    else
        StartStream(*track, offset, noLoop);
}

void BassMusicInterface::ResumeTrack(int id)
{
    if (MusicTrackRecord* track = Track(id))
        engine.Play(track->handle, false);
}

void BassMusicInterface::UnloadTrack(int id)
{
    if (!Track(id))
        return;
    // Stopped while its record still exists; after the erase, pointers got from Track for this id
    // are invalid.
    StopTrack(id);
    engine.Free(tracks[id].handle);
    tracks.erase(id);
}

void BassMusicInterface::UnloadAllTracks()
{
    StopAllTracks();
    // Handles are freed in the loop and the records cleared afterwards, as erasing inside it would
    // break the iteration.
    for (auto& [id, track] : tracks)
        engine.Free(track.handle);
    tracks.clear();
}

void BassMusicInterface::PauseAllTracks()
{
    for (auto& [id, track] : tracks)
        if (engine.IsActive(track.handle) == MusicEngine::playing)
            engine.Pause(track.handle);
}

void BassMusicInterface::ResumeAllTracks()
{
    for (auto& [id, track] : tracks)
        if (engine.IsActive(track.handle) == MusicEngine::paused)
            engine.Play(track.handle, false);
}

void BassMusicInterface::FadeInTrack(int id, int offset, double speed, bool noLoop)
{
    MusicTrackRecord* track = Track(id);
    if (!track)
        return;
    // The fade climbs from the volume the track has now; nothing here sets it to zero.
    track->fadeStep = speed;
    track->stopAtSilence = noLoop;
    engine.Stop(track->handle);
    ApplyVolume(*track);
    if (!engine.IsModule(track->handle))
        StartStream(*track, offset, noLoop);
    else if (offset == -1)
        engine.Play(track->handle, true);  // a module starts over, looping as it last did
    else
        StartModule(*track, offset, noLoop);
}

void BassMusicInterface::FadeOutTrack(int id, bool stopAtSilence, double speed)
{
    MusicTrackRecord* track = Track(id);
    if (!track)
        return;
    // A track already silent gets no downward step, but the flag below is still stored.
    if (track->volume != 0.0)
        track->fadeStep = -speed;
    track->stopAtSilence = stopAtSilence;
}

void BassMusicInterface::SetTrackVolumeCap(int id, double cap)
{
    if (MusicTrackRecord* track = Track(id)) {
        track->volumeCap = cap;
        // Lowering the cap to 0.5 pulls a volume of 0.8 down to 0.5; raising it again does not
        // lift the volume, which the next PlayTrack does.
        if (track->volume > cap)
            track->volume = cap;
        ApplyVolume(*track);
    }
}

void BassMusicInterface::SetMasterMusicVolume(double volume)
{
    engine.SetGlobalVolume(Hundredths(volume));
}

void BassMusicInterface::SetTrackAmplify(int id, double amplification)
{
    // Module music only; streams keep their level.
    if (const MusicTrackRecord* track = Track(id))
        engine.SetAmplify(track->handle, static_cast<int>(amplification * 100.0));
}

}  // namespace Tulo
