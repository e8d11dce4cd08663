#pragma once
// The engine under both music players, in place of the music libraries the game was written
// for: channels made from a file held in memory (Ogg Vorbis, MP3 or WAV, decoded while it
// plays; or module music, rendered by libopenmpt) or from decoded samples with a loop start,
// each played through one stream of the platform's sound device. Handles count from 1; 0 means
// none. A channel is playing, paused or stopped as the libraries report it. Without a sound
// device the channels keep their states and nothing sounds.

#include "framework/sound/sound_file_readers.h"
#include "platform/platform_fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class MusicEngine {
public:
    enum State { stopped = 0, playing = 1, paused = 3 };

    explicit MusicEngine(platform::AudioSystem* audio);
    ~MusicEngine();
    MusicEngine(const MusicEngine&) = delete;
    MusicEngine& operator=(const MusicEngine&) = delete;

    // A channel over a whole file's bytes, kept until the channel is freed; 0 (with the reason
    // logged, naming the file) when no decoder takes them.
    [[nodiscard]] std::uint32_t StreamCreate(std::vector<std::uint8_t> bytes, const std::string& name);
    // A channel over decoded samples; when looping it goes on from loopStart (a frame) at the end.
    [[nodiscard]] std::uint32_t SampleCreate(const DecodedSound& sound, std::uint64_t loopStart);
    // A channel over a module (tracker) file's bytes; 0, with the reason logged naming the file,
    // when it is not a module that can be played. It loops until SetLoop says otherwise.
    [[nodiscard]] std::uint32_t ModuleCreate(const std::vector<std::uint8_t>& bytes, const std::string& name);
    [[nodiscard]] bool IsModule(std::uint32_t handle) const;
    void Free(std::uint32_t handle);

    // restart: from the start; otherwise from where the channel stands.
    void Play(std::uint32_t handle, bool restart);
    // Stops; the position stays.
    void Stop(std::uint32_t handle);
    void Pause(std::uint32_t handle);
    // A byte of the decoded 16-bit samples; false beyond the end.
    bool SetPosition(std::uint32_t handle, std::uint64_t byte);
    [[nodiscard]] std::uint64_t GetPosition(std::uint32_t handle);
    // A module goes round from its own restart position; other channels from their loop start.
    void SetLoop(std::uint32_t handle, bool loop);
    // A module continues at the start of that place in its order list; false, with nothing
    // changed, for another channel or a place the module does not have.
    bool SetOrder(std::uint32_t handle, int order);
    // A module's amplification, 0 to 100: 50 renders it as written, each step a fiftieth of that.
    void SetAmplify(std::uint32_t handle, int amplify);
    // The channel's volume (1.0 as decoded), scaled by the global volume.
    void SetVolume(std::uint32_t handle, double volume);
    [[nodiscard]] double GetVolume(std::uint32_t handle) const;
    [[nodiscard]] State IsActive(std::uint32_t handle);
    void SetGlobalVolume(double volume);
    [[nodiscard]] double GetGlobalVolume() const { return m_global; }
    [[nodiscard]] bool Exists(std::uint32_t handle) const { return m_channels.count(handle) != 0; }

private:
    struct Channel;
    class Source;
    std::uint32_t Add(std::unique_ptr<Channel> channel);
    void ApplyVolume(Channel& channel);

    std::unique_ptr<platform::AudioDevice> m_device;
    std::map<std::uint32_t, std::unique_ptr<Channel>> m_channels;
    std::uint32_t m_next = 1;
    double m_global = 1.0;
};

}  // namespace Tulo
