/*
 * Loads module songs and Ogg Vorbis samples into engine channels and plays, resumes and fades
 * them. A load makes its channel first and then hands the handle to Insert, so a failed load
 * leaves the track already under that id alone. The two kinds part ways at play time: a module
 * takes its order offset and looping from the call, a sample takes looping from its record. The
 * fade methods set a step, which the base class's UpdateFades then acts on.
 */
#include "framework/sound/fmod_music_interface.h"

#include "framework/util/application_data_folder.h"
#include "framework/image_files/byte_source.h"
#include "framework/pak/whole_file.h"
#include "framework/sound/cached_wave.h"
#include "framework/util/buffer.h"

#include "base/log/log.h"
#include "base/files/replace_file.h"

namespace Tulo {

FModMusicInterface::FModMusicInterface(platform::AudioSystem* audio, platform::WindowHandle) : EngineMusicInterface(audio) {}

void FModMusicInterface::ApplyVolume(const MusicTrackRecord& track)
{
    // The product is cut to a whole percent: master 0.5 and track 0.33 give 16.5, then 16, and the
    // engine gets 0.16.
    const int scale = engine.IsModule(track.handle) ? songVolumeScale : sampleVolumeScale;
    engine.SetVolume(track.handle, static_cast<int>(masterVolume * track.volume * scale) / 100.0);
}

bool FModMusicInterface::LoadTrack(int id, const std::string& fileName)
{
    Buffer file;
    if (!ReadWholeFile(fileName, file))
        return false;
    const std::uint32_t handle =
        engine.ModuleCreate(std::vector<std::uint8_t>(file.Data(), file.Data() + file.ByteLength()), fileName);
    if (handle == 0)
        return false;
    Insert(id, handle, false);
    return true;
}

void FModMusicInterface::StartSong(const MusicTrackRecord& track, int offset, bool noLoop, bool restart)
{
    // A song that is not to loop plays once.
    engine.SetLoop(track.handle, !noLoop);
    if (restart)
        engine.Play(track.handle, true);
    // The jump follows Play, whose restart seeks to frame 0 and would undo it. The result is
    // dropped: an offset the module does not have leaves the song where it is.
    if (offset != -1)
        (void)engine.SetOrder(track.handle, offset);
}

std::optional<DecodedSound> FModMusicInterface::LoadCachedSample(const std::string& path)
{
    // Keyed by the whole path, and beside the sound effects' cache files without meeting them.
    const std::string cacheName = CachedWaveName(ApplicationDataFolder(), path + ".sample");
    const std::string sourceName = path + ".ogg";
    std::uint64_t sourceTime = 0;
    std::uint64_t cacheTime = 0;
    const bool haveSource = GetFileWriteTime(sourceName, &sourceTime);
    // A cache with no source beside it is used as it is. One that cannot be opened or read falls
    // through to decoding the source, which then writes it anew.
    if (!cacheName.empty() && GetFileWriteTime(cacheName, &cacheTime) && (!haveSource || cacheTime >= sourceTime)) {
        if (const auto in = ImageLib::PakSource::Open(cacheName)) {
            DecodedSound sound;
            if (ReadWave(*in, sound, nullptr, nullptr))
                return sound;
        }
    }
    const auto in = ImageLib::PakSource::Open(sourceName);
    if (!in)
        return std::nullopt;
    DecodedSound sound;
    std::string error;
    if (!ReadOgg(*in, sound, &error)) {
        kovra::error_log << "music \"" << sourceName << "\" is damaged: " << error << std::endl;
        return std::nullopt;
    }
    // A cache that cannot be written may cost another decoding at the next load; the samples are
    // still returned.
    if (!cacheName.empty() && !kovra::replace_file(cacheName, EncodePlainWave(sound.format, sound.samples.data(), static_cast<std::uint32_t>(sound.samples.size()))))
        kovra::info_log << "music cache \"" << cacheName << "\" cannot be written" << std::endl;
    return sound;
}

void FModMusicInterface::Insert(int id, std::uint32_t handle, bool loop)
{
    // A second load under an id replaces the first, whose samples are freed.
    if (MusicTrackRecord* old = Track(id)) {
        engine.Free(old->handle);
        tracks.erase(id);
    }
    // A fresh record, so no fade or volume of the replaced track carries over.
    MusicTrackRecord track;
    track.handle = handle;
    track.loop = loop;
    tracks[id] = track;
}

bool FModMusicInterface::LoadSampleTrack(int id, const std::string& path, bool loop)
{
    const auto sound = LoadCachedSample(path);
    if (!sound)
        return false;
    const std::uint32_t handle = engine.SampleCreate(*sound, 0);
    if (handle == 0)
        return false;
    Insert(id, handle, loop);
    return true;
}

bool FModMusicInterface::LoadSampleTrackPair(int id, const std::string& introPath, const std::string& loopPath, bool loop)
{
    auto intro = LoadCachedSample(introPath);
    const auto repeat = LoadCachedSample(loopPath);
    if (!intro || !repeat)
        return false;
    const platform::WaveFormat& a = intro->format;
    const platform::WaveFormat& b = repeat->format;
    // The joined samples play under the intro's format alone, so rate, channels and sample width
    // must agree.
    if (a.samples_per_second != b.samples_per_second || a.channels != b.channels || a.bits_per_sample != b.bits_per_sample)
        return false;
    // Taken before the loop is appended, since it marks where the repeat begins: 176400 bytes of
    // intro at 4 bytes a frame make the loop start 44100.
    const std::uint64_t introFrames = intro->samples.size() / a.block_align;
    intro->samples.insert(intro->samples.end(), repeat->samples.begin(), repeat->samples.end());
    const std::uint32_t handle = engine.SampleCreate(*intro, introFrames);
    if (handle == 0)
        return false;
    Insert(id, handle, loop);
    return true;
}

void FModMusicInterface::PlayTrack(int id, int offset, bool noLoop)
{
    MusicTrackRecord* track = Track(id);
    if (!track)
        return;
    // Cancels a running fade, which would otherwise go on changing the volume from the cap.
    track->volume = track->volumeCap;
    track->fadeStep = 0.0;
    if (engine.IsModule(track->handle)) {
        ApplyVolume(*track);
        StartSong(*track, offset, noLoop, true);
        return;
    }
    engine.SetLoop(track->handle, track->loop);
    engine.Play(track->handle, true);
    ApplyVolume(*track);
}

void FModMusicInterface::ResumeTrack(int id)
{
    // A stopped track stays stopped; a paused one goes on from its position.
    if (MusicTrackRecord* track = Track(id); track && engine.IsActive(track->handle) == MusicEngine::paused)
        engine.Play(track->handle, false);
}

void FModMusicInterface::FadeInTrack(int id, int offset, double speed, bool noLoop)
{
    MusicTrackRecord* track = Track(id);
    if (!track)
        return;
    track->fadeStep = speed;
    if (engine.IsModule(track->handle)) {
        ApplyVolume(*track);
        // A song already playing is not sent back to its start, though an offset other than -1
        // still moves it.
        StartSong(*track, offset, noLoop, engine.IsActive(track->handle) != MusicEngine::playing);
        return;
    }
    if (engine.IsActive(track->handle) != MusicEngine::playing) {
        engine.SetLoop(track->handle, track->loop);
        engine.Play(track->handle, true);
    }
    ApplyVolume(*track);
}

void FModMusicInterface::FadeOutTrack(int id, bool stopAtSilence, double speed)
{
    if (MusicTrackRecord* track = Track(id)) {
        // speed is given as a positive amount; UpdateFades does the lowering and the stop.
        track->fadeStep = -speed;
        track->stopAtSilence = stopAtSilence;
    }
}

void FModMusicInterface::SetMasterMusicVolume(double volume)
{
    masterVolume = volume;
    for (auto& [id, track] : tracks)
        ApplyVolume(track);
}

}  // namespace Tulo
