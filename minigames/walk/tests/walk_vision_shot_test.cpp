// An enemy's vision sector drawn as its textured fan, cut off by a wall that blocks sight (and
// not by one that does not), compared with the reference picture beside this test. Regenerate
// it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/minigames/minigames_tests --gtest_filter='WalkVisionShot*'

#include "minigames/walk/tests/walk_scene.h"
#include "minigames/walk/walk_person.h"

#include "framework/image/graphics.h"
#include "framework/image_files/image_lib.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/image/triangle_rasterizer.h"
#include "framework/testing/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kovra::walk {
namespace {

// The sector picture: yellow fading with the distance from the apex (the bottom middle).
std::shared_ptr<Tulo::MemoryImage> sector_picture(int w, int h)
{
    auto image = testing::picture(w, h);
    std::uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(static_cast<float>(x) - static_cast<float>(w) / 2.0f, static_cast<float>(h - y));
            const auto alpha = static_cast<std::uint32_t>(std::clamp(220.0f * (1.0f - d / static_cast<float>(h)), 0.0f, 220.0f));
            bits[y * w + x] = alpha << 24 | 0xFFDC00u;
        }
    }
    image->MarkBitsChanged();
    return image;
}

TEST(WalkVisionShot, TheSectorStopsAtAWallThatBlocksSight)
{
    testing::Scene scene;
    scene.images["walk/vision_sector"] = sector_picture(128, 128);
    auto body = testing::picture(12, 12);
    std::fill_n(body->GetBits(), 144, 0xFFC02020u);
    body->MarkBitsChanged();
    scene.images["walk/enemy"] = body;
    const WalkSegment blocking{math::Segment2<float>({130.0f, 100.0f}, {190.0f, 120.0f}), true};
    const WalkSegment glass{math::Segment2<float>({60.0f, 110.0f}, {110.0f, 90.0f}), false};
    scene.walls.add_segment(blocking);
    scene.walls.add_segment(glass);
    WalkEnemyPath post;
    post.points.push_back({{150.0f, 200.0f}, {}});
    WalkEnemy enemy(post);
    enemy.bind(&scene);
    enemy.reset({150.0f, 200.0f}, -1.4f);

    // The software triangle path, as the application installs it; taken out again afterwards.
    Tulo::InitRasterizerTable();
    Tulo::MemoryImage image;
    image.SetSize(320, 240);
    std::fill_n(image.GetBits(), 320 * 240, 0xFF203040u);
    image.MarkBitsChanged();
    Tulo::Graphics g(&image);
    enemy.vision().draw(&g);
    enemy.draw(&g);
    for (const WalkSegment& wall : {blocking, glass}) {
        g.SetColor(wall.blocks_sight ? Tulo::Color(255, 255, 255) : Tulo::Color(90, 160, 255));
        g.DrawLine(static_cast<int>(wall.segment.first().x()), static_cast<int>(wall.segment.first().y()),
                   static_cast<int>(wall.segment.second().x()), static_cast<int>(wall.segment.second().y()));
    }
    Tulo::SetTriangleStripRasterizer(nullptr);
    ImageLib::Image drawn(image.GetWidth(), image.GetHeight());
    std::copy_n(image.GetBits(), drawn.PixelCount(), drawn.bits.get());
    Tulo::testing::ExpectMatchesReference(drawn, KOVRA_MINIGAMES_SOURCE_DIR "/walk/tests/reference/walk_vision.png");
}

}  // namespace
}  // namespace kovra::walk
