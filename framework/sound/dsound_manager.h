#pragma once
// The sound manager on the platform's DirectSound-shaped device: each loaded sound is one
// sound buffer held whole in memory, each instance a duplicate of it. Sounds load from a
// cached decoded copy, a WAV, an MP3 (only with fmodEnabled), an Ogg Vorbis or an AU file, in
// that order; decoded sounds are cached as wave files (cached_wave.h). Without an output
// device the manager answers every call and nothing sounds.

#include "framework/sound/sound_manager.h"
#include "framework/framework_fwd.h"
#include "platform/platform_fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class DSoundManager;
struct DecodedSound;

class DSoundInstance final : public SoundInstance {
public:
    // A playing of source (null: a silent instance). Null when the device refuses to duplicate
    // the source's buffer.
    [[nodiscard]] static std::unique_ptr<DSoundInstance> Create(DSoundManager* manager,
                                                                std::shared_ptr<platform::SoundBuffer> source);
    ~DSoundInstance() override;

    void Discard() override;
    void SetDefaultVolume(double factor) override;
    void SetDefaultPan(int pan) override;
    void ShiftPitch(double steps) override;
    void SetInstanceVolume(double factor) override;
    void SetInstancePan(int pan) override;
    bool Start(bool loop, bool autoDiscard) override;
    void Halt() override;
    bool IsSounding() override;
    bool IsDiscarded() override;
    double GetInstanceVolume() override { return instanceVolume; }

    void ApplyVolume();
    void ApplyPan();
    [[nodiscard]] bool GetAutoDiscard() const { return autoDiscard; }
    void SetAutoDiscard(bool value) { autoDiscard = value; }
    [[nodiscard]] const std::shared_ptr<platform::SoundBuffer>& GetOwnBuffer() const { return ownBuffer; }

private:
    DSoundInstance(DSoundManager* manager, std::shared_ptr<platform::SoundBuffer> source);

    DSoundManager* manager;
    std::shared_ptr<platform::SoundBuffer> sourceBuffer;
    std::shared_ptr<platform::SoundBuffer> ownBuffer;
    bool autoDiscard = false;
    bool hasPlayed = false;
    bool discarded = false;
    int defaultPan = 0;
    double defaultVolume = 1.0;
    int instancePan = 0;
    double instanceVolume = 1.0;
    std::uint32_t baseFrequency = 44100;
};

class DSoundManager final : public SoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxInstances = 32;

    // windows: where the window lives (for the device's cooperative level); window null: sound
    // switched off. audio null: no sound library at all. The clock paces the purge of
    // finished instances.
    DSoundManager(platform::AudioSystem* audio, const platform::WindowSystem* windows, const platform::Clock& clock,
                  platform::WindowHandle window, bool fmodEnabled);
    ~DSoundManager() override;

    bool HasOutputDevice() override { return device != nullptr; }
    int LoadSoundFile(const std::string& path) override;
    bool LoadSoundInto(int id, const std::string& path) override;
    void UnloadSound(int id) override;
    void SetEffectsVolume(double factor) override;
    bool SetSoundDefaultVolume(int id, double factor) override;
    bool SetSoundDefaultPan(int id, int pan) override;
    SoundInstance* CreateInstance(int id) override;
    void UnloadAllSounds() override;
    void DeleteAllInstances() override;
    double GetSystemWaveVolume() override;
    void SetSystemWaveVolume(double volume) override;
    void AttachWindow(platform::WindowHandle window, bool windowed) override;
    void StopAllInstances() override;
    int FindFreeSoundId() override;
    int CountLoadedSounds() override;

    // A linear volume in hundredths of a decibel: (log10(9v + 1) - 1) x 2333 truncated, and
    // silence (-10000) below -2000. Volumes are taken within 0..1.
    [[nodiscard]] static std::int32_t ToAttenuation(double volume);

    // The readers: each loads the file (with its extension) into the id's buffer.
    bool ReadWaveFile(int id, const std::string& fileName);
    bool ReadMp3File(int id, const std::string& fileName);
    bool ReadOggFile(int id, const std::string& fileName);
    bool ReadAuFile(int id, const std::string& fileName);
    // Writes the id's samples as a cached wave file naming sourceName (nothing for an empty name).
    void WriteCachedWave(int id, const std::string& cacheName, const std::string& sourceName);

    [[nodiscard]] platform::AudioDevice* GetDevice() { return device.get(); }
    [[nodiscard]] double GetEffectsVolume() const { return effectsVolume; }

    std::array<std::shared_ptr<platform::SoundBuffer>, kMaxSounds> soundBuffers;
    std::array<std::string, kMaxSounds> soundPaths;
    std::array<std::uint32_t, kMaxSounds> soundByteSizes{};
    std::array<double, kMaxSounds> defaultVolumes;
    std::array<int, kMaxSounds> defaultPans{};
    std::array<std::unique_ptr<DSoundInstance>, kMaxInstances> instanceSlots;
    bool fmodEnabled;

private:
    [[nodiscard]] static bool ValidId(int id) { return id >= 0 && id < kMaxSounds; }
    // A free slot (deleting a discarded instance in it), after the purge at most once a second; -1 when none.
    int AcquireInstanceSlot();
    void PurgeDiscardedInstances();
    // Makes the id's buffer from decoded samples; the id's old buffer is released first.
    bool StoreSamples(int id, const DecodedSound& sound, const std::string& fileName);
    bool ReadDecoded(int id, const std::string& fileName, bool (*reader)(ImageLib::ByteSource&, DecodedSound&, std::string*));

    const platform::WindowSystem* windows;
    const platform::Clock& clock;
    platform::AudioSystem* audio;
    std::unique_ptr<platform::AudioDevice> device;
    std::shared_ptr<platform::SoundBuffer> primaryBuffer;
    double effectsVolume = 1.0;
    std::uint32_t lastPurgeTick = 0;
};

}  // namespace Tulo
