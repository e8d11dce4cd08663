/*
 * Holds loaded sounds by id and the instances that play them. LoadSoundInto fills a sound's buffer
 * from its cache, a wave file or a decoder, and CreateInstance puts a playable copy into a free
 * slot. Paths, buffers, byte sizes and default volume and pan are arrays sharing the sound id as
 * index, while instances have slots of their own. Without a device, loads report success and
 * instances are silent, so callers need no special case. Slots of finished instances are reclaimed
 * when a new one is asked for.
 */
#include "framework/sound/dsound_manager.h"

#include "framework/util/application_data_folder.h"
#include "framework/display/dx_result_names.h"
#include "framework/image_files/byte_source.h"
#include "framework/sound/cached_wave.h"
#include "framework/sound/sound_file_readers.h"
#include "platform/audio_device.h"
#include "platform/audio_system.h"
#include "platform/clock.h"
#include "platform/sound_buffer.h"

#include "base/log/log.h"
#include "base/files/replace_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tulo {

namespace {

// The control flags are what instances need to change pitch, pan and volume; global focus keeps
// sounds audible while another window is in front.
constexpr std::uint32_t kSampleBufferFlags = platform::dsbcaps_static | platform::dsbcaps_locsoftware |
                                             platform::dsbcaps_ctrlfrequency | platform::dsbcaps_ctrlpan |
                                             platform::dsbcaps_ctrlvolume | platform::dsbcaps_globalfocus;

}  // namespace

DSoundManager::DSoundManager(platform::AudioSystem* audioSystem, const platform::WindowSystem* windowSystem,
                             const platform::Clock& tickClock, platform::WindowHandle window, bool useFMod)
    : fmodEnabled(useFMod), windows(windowSystem), clock(tickClock), audio(audioSystem)
{
    // Filled before any early return, because CreateInstance reads the defaults even when there is
    // no device.
    defaultVolumes.fill(1.0);
    if (window == platform::no_window)
        return;  // sound switched off
    if (!audio) {
        kovra::warning_log << "no sound library: sound effects stay silent" << std::endl;
        return;
    }
    if (platform::failed(audio->create_device(device))) {
        kovra::warning_log << "no sound output (" << audio->failure_text() << "): sound effects stay silent" << std::endl;
        // The rest of the class tests device to learn whether sound works, so nothing may be left
        // in it after a failure.
        device.reset();
        return;
    }
    // DirectSound lets the primary buffer's format be set at priority level or above. At normal
    // level the device is still used, and the mixing format is left as it is.
    if (platform::failed(device->set_cooperative_level(windows, window, platform::SoundCooperativeLevel::priority))) {
        (void)device->set_cooperative_level(windows, window, platform::SoundCooperativeLevel::normal);
        return;
    }
    platform::SoundBufferDesc primary;
    primary.flags = platform::dsbcaps_primarybuffer;
    if (!platform::failed(device->create_sound_buffer(primary, primaryBuffer)))
        (void)primaryBuffer->set_format(platform::WaveFormat::pcm(2, 44100, 16));
}

DSoundManager::~DSoundManager()
{
    // Instances go first, as they hold duplicates of the sound buffers, and the device that made
    // the buffers goes last.
    DeleteAllInstances();
    UnloadAllSounds();
    primaryBuffer.reset();
    device.reset();
}

std::int32_t DSoundManager::ToAttenuation(double volume)
{
    // A logarithmic curve in hundredths of a decibel: 1.0 gives 0, and 0.5 gives (log10(5.5) - 1)
    // * 2333, cut to -605. Below -2000 the sound is switched off altogether, which 0.04 already
    // reaches with -2021.
    const double v = std::clamp(volume, 0.0, 1.0);
    const auto a = static_cast<std::int32_t>((std::log10(9.0 * v + 1.0) - 1.0) * 2333.0);
    return a < -2000 ? platform::dsbvolume_min : a;
}

int DSoundManager::LoadSoundFile(const std::string& path)
{
    // A path already loaded gives its old id back. The comparison is exact, so another spelling of
    // the same path is loaded again.
    for (int id = 0; id < kMaxSounds; ++id)
        if (!soundPaths[id].empty() && soundPaths[id] == path)
            return id;
    // The search runs from the top down, while FindFreeSoundId offers the lowest free id. The
    // result is -1 both when all ids are taken and when the load fails. Without a device no buffer
    // is ever filled, so the answer is the highest id.
    for (int id = kMaxSounds - 1; id >= 0; --id) {
        if (!soundBuffers[id])
            return LoadSoundInto(id, path) ? id : -1;
    }
    return -1;
}

bool DSoundManager::LoadSoundInto(int id, const std::string& path)
{
    if (!ValidId(id))
        return false;
    // The old sound goes before the new one is tried, so a failed load leaves the id empty.
    UnloadSound(id);
    if (!device)
        return true;
    soundPaths[id] = path;
    const std::string cacheName = CachedWaveName(ApplicationDataFolder(), path);
    bool loaded = false;
    // The cache is tried first and spares the decoding. A missing, damaged or stale cache falls
    // through to the source files, in the order wave, MP3, Ogg, AU.
    if (!cacheName.empty() && ReadWaveFile(id, cacheName)) {
        loaded = true;
    } else if (ReadWaveFile(id, path + ".wav")) {
        loaded = true;  // plain wave files are not cached
    } else {
        struct Decoder {
            const char* extension;
            bool (DSoundManager::*read)(int, const std::string&);
        };
        const Decoder decoders[] = {{".mp3", &DSoundManager::ReadMp3File},
                                    {".ogg", &DSoundManager::ReadOggFile},
                                    {".au", &DSoundManager::ReadAuFile}};
        for (const Decoder& d : decoders) {
            if ((this->*d.read)(id, path + d.extension)) {
                // The name with its extension is passed on, since the cache must record the very
                // file whose write time it depends on.
                WriteCachedWave(id, cacheName, path + d.extension);
                loaded = true;
                break;
            }
        }
    }
    // A failed path is forgotten, so that asking for it again tries again.
    if (!loaded)
        soundPaths[id].clear();
    return loaded;
}

void DSoundManager::UnloadSound(int id)
{
    // Running instances are not stopped: they share ownership of the source and play from their
    // own duplicate.
    if (!ValidId(id) || !soundBuffers[id])
        return;
    soundBuffers[id].reset();
    soundPaths[id].clear();
}

void DSoundManager::SetEffectsVolume(double factor)
{
    // Stored before the loop, because ApplyVolume reads it back from the manager.
    effectsVolume = factor;
    for (auto& instance : instanceSlots)
        if (instance)
            instance->ApplyVolume();
}

bool DSoundManager::SetSoundDefaultVolume(int id, double factor)
{
    if (!ValidId(id))
        return false;
    // Used when an instance is created; those already there keep the default they were given.
    defaultVolumes[id] = factor;
    return true;
}

bool DSoundManager::SetSoundDefaultPan(int id, int pan)
{
    if (!ValidId(id))
        return false;
    defaultPans[id] = pan;
    return true;
}

SoundInstance* DSoundManager::CreateInstance(int id)
{
    if (!ValidId(id))
        return nullptr;
    // The slot is just found here, not reserved, so the returns below leave it free for the next
    // call.
    const int slot = AcquireInstanceSlot();
    if (slot < 0)
        return nullptr;
    std::unique_ptr<DSoundInstance> instance;
    // A null source makes a silent instance, which callers can use like any other.
    if (!device) {
        instance = DSoundInstance::Create(this, nullptr);
    } else {
        if (!soundBuffers[id])
            return nullptr;
        instance = DSoundInstance::Create(this, soundBuffers[id]);
        if (!instance)
            return nullptr;
    }
    instance->SetDefaultPan(defaultPans[id]);
    instance->SetDefaultVolume(defaultVolumes[id]);
    // The slot owns the instance. The returned pointer is borrowed and ends when the slot is
    // reset, by DeleteAllInstances or after the instance has been discarded.
    instanceSlots[slot] = std::move(instance);
    return instanceSlots[slot].get();
}

void DSoundManager::UnloadAllSounds()
{
    for (int id = 0; id < kMaxSounds; ++id) {
        soundBuffers[id].reset();
        soundPaths[id].clear();  // a remembered path would answer for a sound that is gone
    }
}

void DSoundManager::DeleteAllInstances()
{
    for (auto& instance : instanceSlots)
        instance.reset();
}

double DSoundManager::GetSystemWaveVolume()
{
    return audio ? audio->wave_out_volume() / 65535.0 : 0.0;
}

void DSoundManager::SetSystemWaveVolume(double volume)
{
    // The system scale is 0 to 65535: 0.5 gives 32767, the fraction being cut, so reading it back
    // gives slightly less than 0.5.
    if (audio)
        audio->set_wave_out_volume(static_cast<std::uint32_t>(65535.0 * std::clamp(volume, 0.0, 1.0)));
}

void DSoundManager::AttachWindow(platform::WindowHandle window, bool windowed)
{
    if (device)
        (void)device->set_cooperative_level(windows, window, platform::SoundCooperativeLevel::normal);
}

void DSoundManager::StopAllInstances()
{
    for (auto& instance : instanceSlots) {
        if (!instance)
            continue;
        // Halt clears the auto-discard flag. Putting it back lets a stopped one-shot count as
        // finished, so its slot can be reclaimed.
        const bool keep = instance->GetAutoDiscard();
        instance->Halt();
        instance->SetAutoDiscard(keep);
    }
}

int DSoundManager::FindFreeSoundId()
{
    // Nothing is reserved: the same id comes back until a sound is loaded into it.
    for (int id = 0; id < kMaxSounds; ++id)
        if (!soundBuffers[id])
            return id;
    return -1;
}

int DSoundManager::CountLoadedSounds()
{
    return static_cast<int>(std::count_if(soundBuffers.begin(), soundBuffers.end(), [](const auto& b) { return b != nullptr; }));
}

int DSoundManager::AcquireInstanceSlot()
{
    const std::uint32_t now = clock.now_ms();
    // The unsigned difference survives the wrap of the millisecond counter: from 0xFFFFFF00 to
    // 0x300 it is 0x400, or 1024, and the purge runs.
    if (now - lastPurgeTick > 1000) {
        PurgeDiscardedInstances();
        lastPurgeTick = now;
    }
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (!instanceSlots[slot])
            return slot;
        // Between two purges a finished instance is still replaced here, so slots do not run out
        // while waiting for the next one.
        if (instanceSlots[slot]->IsDiscarded()) {
            instanceSlots[slot].reset();
            return slot;
        }
    }
    return -1;
}

void DSoundManager::PurgeDiscardedInstances()
{
    // IsDiscarded also marks auto-discard instances whose sound has ended, so this pass collects
    // them too.
    for (auto& instance : instanceSlots)
        if (instance && instance->IsDiscarded())
            instance.reset();
}

// --- files ---

bool DSoundManager::StoreSamples(int id, const DecodedSound& sound, const std::string& fileName)
{
    soundBuffers[id].reset();  // a reader that failed earlier leaves nothing behind
    platform::SoundBufferDesc desc;
    desc.flags = kSampleBufferFlags;
    desc.bytes = static_cast<std::uint32_t>(sound.samples.size());
    desc.format = sound.format;
    std::shared_ptr<platform::SoundBuffer> buffer;
    if (const platform::HResult result = device->create_sound_buffer(desc, buffer); platform::failed(result)) {
        kovra::error_log << "sound \"" << fileName << "\" cannot be held: " << GetDirectXErrorString(result) << std::endl;
        return false;
    }
    std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    if (platform::failed(buffer->lock(&data, &bytes)))
        return false;
    // The locked size may differ from the size asked for; the smaller one keeps the copy inside
    // both blocks.
    std::memcpy(data, sound.samples.data(), std::min<std::size_t>(bytes, sound.samples.size()));
    if (platform::failed(buffer->unlock()))
        return false;
    // The buffer is entered under its id after a successful unlock, so a half-filled one is never
    // seen as loaded. The size is kept for WriteCachedWave.
    soundByteSizes[id] = bytes;
    soundBuffers[id] = std::move(buffer);
    return true;
}

bool DSoundManager::ReadDecoded(int id, const std::string& fileName,
                                bool (*reader)(ImageLib::ByteSource&, DecodedSound&, std::string*))
{
    const auto in = ImageLib::PakSource::Open(fileName);
    if (!in)
        return false;  // no such file: the next kind is tried
    DecodedSound sound;
    std::string error;
    // A damaged file is logged but returns false like a missing one, so LoadSoundInto goes on to
    // the next kind.
    if (!reader(*in, sound, &error)) {
        kovra::error_log << "sound file \"" << fileName << "\" is damaged: " << error << std::endl;
        return false;
    }
    return StoreSamples(id, sound, fileName);
}

bool DSoundManager::ReadWaveFile(int id, const std::string& fileName)
{
    if (!ValidId(id) || !device)
        return false;
    const auto in = ImageLib::PakSource::Open(fileName);
    if (!in)
        return false;
    DecodedSound sound;
    std::string error;
    // Tells the two failures of ReadWave apart: isFresh sets it when the source time differs, and
    // the message is then left out.
    bool stale = false;
    const auto isFresh = [&stale](const WaveDependency& dependency) {
        std::uint64_t now = 0;
        (void)GetFileWriteTime(dependency.name, &now);
        // The time is 0 for a source not found on disk. A cache made from a source inside a pack
        // file stores 0 as well, so it matches and stays fresh.
        stale = now != dependency.writeTime;
        return !stale;
    };
    if (!ReadWave(*in, sound, isFresh, &error)) {
        if (!stale)  // a stale cache is decoded again and rewritten: nothing to report
            kovra::error_log << "sound file \"" << fileName << "\" is damaged: " << error << std::endl;
        return false;
    }
    return StoreSamples(id, sound, fileName);
}

bool DSoundManager::ReadMp3File(int id, const std::string& fileName)
{
    // The switch covers decoding alone: a cached wave made from an MP3 goes through ReadWaveFile
    // and plays with it off.
    if (!fmodEnabled || !ValidId(id) || !device)
        return false;
    return ReadDecoded(id, fileName, ReadMp3);
}

bool DSoundManager::ReadOggFile(int id, const std::string& fileName)
{
    if (!ValidId(id) || !device)
        return false;
    return ReadDecoded(id, fileName, ReadOgg);
}

bool DSoundManager::ReadAuFile(int id, const std::string& fileName)
{
    if (!ValidId(id) || !device)
        return false;
    return ReadDecoded(id, fileName, ReadAu);
}

void DSoundManager::WriteCachedWave(int id, const std::string& cacheName, const std::string& sourceName)
{
    if (cacheName.empty() || !ValidId(id) || !soundBuffers[id])
        return;
    platform::SoundBuffer& buffer = *soundBuffers[id];
    std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    // The samples are read back from the sound buffer, since the decoded copy is gone once
    // StoreSamples has returned.
    if (platform::failed(buffer.lock(&data, &bytes)))
        return;
    platform::WaveFormat format;
    (void)buffer.get_format(&format);
    std::uint64_t sourceTime = 0;
    (void)GetFileWriteTime(sourceName, &sourceTime);
    // Encoding happens before the unlock because data is valid only while the buffer is locked.
    // The smaller of the two sizes keeps the read within both the locked block and the size noted
    // at loading.
    const std::string file = EncodeCachedWave(format, data, std::min(bytes, soundByteSizes[id]), sourceName, sourceTime,
                                              kCachedWaveKey);
    (void)buffer.unlock();
    // A cache that cannot be written is only a missed saving.
    if (!kovra::replace_file(cacheName, file))
        kovra::info_log << "sound cache \"" << cacheName << "\" cannot be written" << std::endl;
}

}  // namespace Tulo
