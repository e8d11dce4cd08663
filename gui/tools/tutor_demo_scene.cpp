#include "gui/tools/tutor_demo_scene.h"

#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "gui/tutor/image_outlines.h"
#include "gui/tutor/tutor_tooltip.h"

#include <cmath>

namespace kovra::game::gui::demo {

namespace {

constexpr int tutor_demo_width = 480;
constexpr int tutor_demo_height = 320;

// The scene under the overlay: a sky-to-grass gradient with a lantern-like disc to point at.
void draw_scene(Tulo::MemoryImage& picture, math::Point2i lantern)
{
    std::uint32_t* bits = picture.GetBits();
    for (int y = 0; y < tutor_demo_height; ++y)
        for (int x = 0; x < tutor_demo_width; ++x) {
            const int g = 90 + 100 * y / tutor_demo_height;
            const bool stripe = (x / 40 + y / 40) % 2 == 0;
            std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(60 + (stripe ? 20 : 0)) << 16 |
                                  static_cast<std::uint32_t>(g) << 8 | 150u;
            const int dx = x - lantern.x(), dy = y - lantern.y();
            if (dx * dx + dy * dy <= 14 * 14)
                pixel = 0xFFF2C040u;
            bits[y * tutor_demo_width + x] = pixel;
        }
    picture.MarkBitsChanged();
}

// The lesson's bright region: a disc, fully bright inside, fading out over its last quarter.
std::shared_ptr<Tulo::MemoryImage> region_mask(int diameter)
{
    auto mask = std::make_shared<Tulo::MemoryImage>();
    mask->SetSize(diameter, diameter);
    const float r = static_cast<float>(diameter) / 2.0f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float a = d <= 0.75f ? 1.0f : d >= 1.0f ? 0.0f : (1.0f - d) / 0.25f;
            mask->GetBits()[y * diameter + x] = static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24 | 0x00FFFFFFu;
        }
    mask->MarkBitsChanged();
    return mask;
}

std::unique_ptr<Tulo::MemoryImage> draw_with_skins()
{
    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(tutor_demo_width, tutor_demo_height);
    const math::Point2i lantern{70, 60};
    draw_scene(*picture, lantern);

    // The overlay's dark layer with the region cut out of it.
    Tulo::MemoryImage dark(nullptr);
    dark.SetSize(tutor_demo_width, tutor_demo_height);
    const int fader_alpha = corvel::Skin::second_instance()->int_value("menu/tutor", "tooltip_fader_alpha", 150);
    std::fill_n(dark.GetBits(), tutor_demo_width * tutor_demo_height, static_cast<std::uint32_t>(fader_alpha) << 24);
    TutorRegion region{{lantern.x() - 40, lantern.y() - 40}, region_mask(80)};
    cut_out_alpha(dark, region.position, *region.mask);
    dark.MarkBitsChanged();

    // Near the upper left corner the tooltip mirrors both ways and stands below-right of the lantern.
    TutorTooltip tooltip("menu/tutor/tooltip_with_pointer");
    tooltip.set_region(region);
    tooltip.set_width(220);
    place_tutor_tooltip(tooltip, lantern, 20, {0, 0, tutor_demo_width, tutor_demo_height});

    Tulo::Graphics g(picture.get());
    g.DrawImage(&dark, 0, 0);
    tooltip.draw_at(&g, tooltip.position().x(), tooltip.position().y());
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_tutor_demo(const std::string& data_folder, std::string& error)
{
    const auto skins = corvel::SkinStartup::open(data_folder, "en", error);
    if (!skins)
        return nullptr;
    // Both skins again over resources, as the game's screens have them.
    Tulo::MemoryResourceHost host;
    corvel::ResourceManager resources(&host);
    corvel::Skin::create_instance(&resources);
    corvel::Skin::create_second_instance(&resources);
    corvel::Skin::set_screen_dimensions(tutor_demo_width, tutor_demo_height);
    std::unique_ptr<Tulo::MemoryImage> picture;
    try {
        // The manifest names its pictures and fonts from the data folder's parent, the current
        // folder while the skins' start-up lives.
        corvel::Skin::instance()->load_resources("Controls");
        corvel::Skin::instance()->load_resources("Tutor");
        picture = draw_with_skins();
    } catch (const std::exception& e) {
        error = std::string("the tutor's resources do not load: ") + e.what();
    }
    // Before the resources they hold go.
    corvel::Skin::destroy_instance();
    corvel::Skin::destroy_second_instance();
    return picture;
}

}  // namespace kovra::game::gui::demo
