#pragma once
// A sound manager on the headless services, with a window for its output, and small makers of
// sound files for the tests of the sound room.

#include "framework/util/application_data_folder.h"
#include "framework/sound/dsound_manager.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tulo::testing {

// Runs the body with the current folder moved into the folder.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path()) { std::filesystem::current_path(folder); }
    ~InFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};


inline void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline std::string FmtChunk(int channels, int rate, int bits, int tag = 1, int extra = 0)
{
    std::string c = "fmt ";
    PutU32(c, 16 + extra);
    PutU16(c, static_cast<std::uint16_t>(tag));
    PutU16(c, static_cast<std::uint16_t>(channels));
    PutU32(c, rate);
    PutU32(c, rate * channels * bits / 8);
    PutU16(c, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(c, static_cast<std::uint16_t>(bits));
    c.append(static_cast<std::size_t>(extra), '\0');
    return c;
}

inline std::string DataChunk(const std::string& bytes)
{
    std::string c = "data";
    PutU32(c, static_cast<std::uint32_t>(bytes.size()));
    return c + bytes;
}

inline std::string Riff(const std::string& chunks)
{
    std::string file = "RIFF";
    PutU32(file, static_cast<std::uint32_t>(chunks.size() + 4));
    return file + "WAVE" + chunks;
}

// frames 16-bit samples of one value, per channel.
inline std::string Samples16(int frames, std::int16_t value, int channels = 1)
{
    std::string s;
    for (int i = 0; i < frames * channels; ++i)
        PutU16(s, static_cast<std::uint16_t>(value));
    return s;
}

struct SoundRig {
    platform::HeadlessServices headless;
    platform::testing::TempDir dir;
    platform::WindowHandle window = headless.windows.create_window({});
    std::unique_ptr<DSoundManager> manager;

    explicit SoundRig(bool withWindow = true)
    {
        SetApplicationDataFolder((dir / "common").string());
        manager = std::make_unique<DSoundManager>(&headless.audio, &headless.windows, headless.clock,
                                                  withWindow ? window : platform::no_window, false);
    }
    ~SoundRig() { SetApplicationDataFolder(""); }
    // The path (without extension) of a sound file written into the test's folder.
    std::string Write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes).string(); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Frames mixed during the next ms of time.
    std::vector<std::int16_t> Run(std::uint32_t ms)
    {
        const std::size_t before = headless.audio.output().size();
        headless.clock.advance(ms);
        const auto& out = headless.audio.output();
        return {out.begin() + static_cast<std::ptrdiff_t>(before), out.end()};
    }
};

inline int CountNonSilentFrames(const std::vector<std::int16_t>& out)
{
    int n = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        n += out[i] != 0 || out[i + 1] != 0;
    return n;
}

inline int Peak(const std::vector<std::int16_t>& out)
{
    int peak = 0;
    for (const std::int16_t s : out)
        peak = std::max(peak, s < 0 ? -s : static_cast<int>(s));
    return peak;
}

}  // namespace Tulo::testing
