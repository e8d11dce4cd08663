// Feeds arbitrary bytes to the brush effect as its brush data file (read through the pack layer,
// as a push effect reads it), on an image of the kind the input's size chooses, then plays the
// track through. Damaged input must be refused with an error naming the file, never crash, leak
// or allocate what it merely claims.

#include "gui/brush/brush_effect.h"

#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"
#include "framework/image/memory_image.h"

#include <cstdint>
#include <exception>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("fuzz/brush_data.dat", data, size);
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(48, 32);
    kovra::game::gui::BrushEffect effect;
    effect.init(image, static_cast<int>(size % 3), 4 + static_cast<int>(size / 3 % 8));
    try {
        effect.load(pak.name());
    } catch (const std::exception&) {
        return 0;  // refused, naming the file
    }
    effect.start_play(size % 2 ? kovra::game::gui::BrushEffect::mode_disappearance
                               : kovra::game::gui::BrushEffect::mode_appearance,
                      0.5f);
    for (int step = 0; step < 40 && !effect.is_finished(); ++step) {
        effect.update_play(1.0f / 60.0f);
        (void)effect.brush_position();
    }
    effect.stop();
    return 0;
}
