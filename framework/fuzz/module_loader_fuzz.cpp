// Feeds arbitrary bytes to the music engine's module loader (as a track file, without a sound
// device) or, by the input's length being odd, to the module decoder: a jump to each of the
// first places of the order, looping on and off, and a short render from each. Seed it with the
// demo's module music from the build (build/data/music/*.mod) and small modules of any tracker
// format. One module is made a run: each is a few megabytes the tracker library clears, which
// costs more than the rest of the run.

#include "framework/sound/module_decoder.h"
#include "framework/sound/music_engine.h"

#include "base/fuzz/quiet_logs.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size % 2 == 0) {
        Tulo::MusicEngine engine(nullptr);
        if (const std::uint32_t handle = engine.ModuleCreate(std::vector<std::uint8_t>(data, data + size), "fuzz.mod")) {
            engine.SetLoop(handle, false);
            (void)engine.SetOrder(handle, 1);
            engine.Free(handle);
        }
        return 0;
    }
    const auto decoder = Tulo::OpenModuleDecoder(data, size, 44100, nullptr);
    if (!decoder)
        return 0;
    std::vector<std::int16_t> out(2 * 2048);
    (void)decoder->TotalFrames();
    for (int order = 0; order < 4 && order < decoder->OrderCount(); ++order) {
        decoder->SetRepeat(order % 2 == 0);
        (void)decoder->SetOrder(order);
        (void)decoder->Read(out.data(), 2048);
    }
    (void)decoder->Seek(0);
    (void)decoder->Read(out.data(), 2048);
    return 0;
}
