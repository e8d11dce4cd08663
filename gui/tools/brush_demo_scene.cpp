#include "gui/tools/brush_demo_scene.h"

#include "framework/image/memory_image.h"
#include "gui/brush/brush_effect.h"

#include <cstdint>

namespace kovra::game::gui::demo {

std::shared_ptr<Tulo::MemoryImage> draw_brush_reveal_demo()
{
    // A colour ramp with a checker in the blue channel, so that the reveal shows where it went.
    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    picture->SetSize(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture->GetBits()[y * 64 + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                             static_cast<std::uint32_t>(y * 5) << 8 |
                                             (((x / 8 + y / 8) % 2) ? 0xC0u : 0x20u);
    picture->MarkBitsChanged();

    BrushEffect effect;
    effect.init(picture, BrushEffect::image_type_simple, 10);
    // Recorded one point a second, then replayed in 2 seconds, 1.4 of them played.
    const float points[][2] = {{4, 6}, {60, 10}, {6, 24}, {58, 28}, {8, 42}, {60, 44}};
    effect.start_record({points[0][0], points[0][1]}, {14, 255, 5}, BrushEffect::mode_appearance);
    for (int i = 1; i < 6; ++i)
        effect.update_record(1.0f, {points[i][0], points[i][1]});
    effect.stop();
    effect.start_play(BrushEffect::mode_appearance, 2.0f);
    for (int frame = 0; frame < 70; ++frame)
        effect.update_play(0.02f);
    return effect.image();
}

}  // namespace kovra::game::gui::demo
