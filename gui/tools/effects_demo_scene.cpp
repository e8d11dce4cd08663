#include "gui/tools/effects_demo_scene.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/star_builders.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui::demo {

namespace {

std::shared_ptr<Tulo::MemoryImage> image_of(int w, int h, std::uint32_t (*pixel)(int x, int y, int w, int h))
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(w, h);
    std::uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = pixel(x, y, w, h);
    image->MarkBitsChanged();
    return image;
}

// A 7 x 7 four-pointed star, brighter at its heart.
std::uint32_t star_pixel(int x, int y, int, int)
{
    const int d = std::abs(x - 3) + std::abs(y - 3);
    const bool arm = x == 3 || y == 3;
    if (d == 0)
        return 0xFFFFFFFFu;
    if (arm && d <= 3)
        return d == 1 ? 0xFFFFF080u : 0xC0FFD040u;
    return d <= 2 ? 0x80FFE070u : 0x00000000u;
}

// A 48 x 48 disc: the object the sparkles surround.
std::uint32_t disc_pixel(int x, int y, int w, int h)
{
    const float dx = static_cast<float>(x) - static_cast<float>(w - 1) * 0.5f;
    const float dy = static_cast<float>(y) - static_cast<float>(h - 1) * 0.5f;
    return dx * dx + dy * dy <= 22.0f * 22.0f ? 0xFF3070B0u : 0x00000000u;
}

StarParams star_at(const std::shared_ptr<Tulo::Image>& image, math::Point2<float> at, math::Point2<float> velocity)
{
    StarParams star;
    star.image = image;
    star.position = at;
    star.velocity = velocity;
    star.t1 = star.play_time = 2.0f;
    // The headless picture is a memory image: no 3-D device, and no additive triangles there.
    star.draw_without_acceleration = true;
    star.additive = false;
    return star;
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_effects_demo()
{
    Tulo::InitRasterizerTable();  // the triangle lists' software path; the application does it at start-up
    auto scene = image_of(effects_scene_width, effects_scene_height,
                          [](int x, int y, int, int) { return 0xFF101828u + static_cast<std::uint32_t>((x + y) / 16); });
    Tulo::Graphics g(scene.get());
    g.SetColor(Tulo::Color(255, 255, 255));  // opaque batch items take the context's colour, as on the screen
    const std::shared_ptr<Tulo::Image> star = image_of(7, 7, star_pixel);

    // The taken object and the sparkles along its outline, moving out from its centre.
    auto disc = image_of(48, 48, disc_pixel);
    const math::Point2<float> corner{24.0f, 40.0f};
    g.DrawImage(disc.get(), static_cast<int>(corner.x()), static_cast<int>(corner.y()));
    StarList outline_stars;
    scatter_along_outline(trace_outline(*disc, {0, 0, 48, 48}, 0), 9.0f, 200.0f,
                          [&](math::Point2<float> q, float, float) {
                              const math::Point2<float> at{q.x() + corner.x(), q.y() + corner.y()};
                              const math::Point2<float> from_centre{at.x() - corner.x() - 23.5f,
                                                                    at.y() - corner.y() - 23.5f};
                              outline_stars.push_back({0.0f, std::make_shared<SpotRenderer>(star_at(
                                                                  star, at, {from_centre.x(), from_centre.y()}))});
                          });
    EffectRenderer sparkles(std::move(outline_stars));
    sparkles.update(0.4f);
    sparkles.draw(&g);

    // A burst where a coin landed, half a second in, stars flying apart at seeded speeds.
    platform::srand(2026);
    StarList burst_stars;
    for (int i = 0; i < 24; ++i) {
        const float a = random_fraction() * 6.2831854820251465f;
        const float speed = lerp(40.0f, 90.0f, random_fraction());
        burst_stars.push_back({0.0f, std::make_shared<SpotRenderer>(star_at(
                                         star, {180.0f, 64.0f}, {std::cos(a) * speed, std::sin(a) * speed}))});
    }
    EffectRenderer burst(std::move(burst_stars));
    burst.update(0.5f);
    burst.set_scale(1.5f);
    burst.draw(&g);
    return scene;
}

}  // namespace kovra::game::gui::demo
