// Feeds arbitrary bytes to the particle emitter as its description file (".psi", read through
// the pack layer), in both forms the program reads (as it stands, and the skin's), then runs
// the emitter for a second of frames, moving it, and draws it. Whatever the numbers say,
// the emitter must neither crash nor keep more than its particles.

#include "corvel/shell/particle_emitter.h"

#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cstdint>

namespace {

struct Canvas {
    Canvas()
    {
        sprite.SetSize(4, 4);
        target.SetSize(64, 48);
    }
    Tulo::MemoryImage sprite{nullptr};
    Tulo::MemoryImage target{nullptr};
};

void run(kovra::corvel::ParticleEmitter& emitter, Canvas& canvas)
{
    if (!emitter.loaded())
        return;
    kovra::corvel::seed_particle_random(7);
    emitter.start_at(32.0f, 24.0f);
    emitter.set_track_box(true);
    Tulo::Graphics g(&canvas.target);
    // A second of frames, drawn once: every particle lives through many steps either way.
    for (int frame = 0; frame < 30; ++frame) {
        emitter.set_position(32.0f + frame % 7, 24.0f - frame % 5, frame % 3 == 0);
        emitter.advance(1.0f / 30.0f);
    }
    emitter.draw(&g);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    (void)emitter.bounding_box(x1, y1, x2, y2);
    emitter.halt(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Canvas canvas;
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("fuzz/effect.psi", data, size);
    kovra::corvel::ParticleEmitter as_written(pak.name(), &canvas.sprite, 30.0f);
    run(as_written, canvas);
    kovra::corvel::ParticleEmitter skins(kovra::corvel::load_particle_description(pak.name(), &canvas.sprite), 0.0f);
    run(skins, canvas);
    return 0;
}
