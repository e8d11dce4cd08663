/*
 * Checks which completed levels give the gallery a picture, how the gallery screen turns its pages
 * and how a picture zooms. The fixture writes small level files and plays four levels, so the
 * picture list and page tests know which pictures to expect and in what order. The zoom test needs
 * no screen, since the rectangle is computed by a free function. The last test leaves the fixture
 * aside and builds real pictures from the demo data.
 */
#include "gui/campaign_map/gallery_pictures.h"
#include "gui/campaign_map/gallery_screen.h"

#include "gui/campaign_map/tests/map_fixture.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/level_play.h"

#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "framework/image/memory_image.h"
#include "logic/testing/level_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MapFixture;

constexpr const char* kGallerySkin = R"(<menu><GalleryScreen position="0;0" dimensions="1024;768">
  <back position="20;700" dimensions="100;40"/>
  <next position="900;700" dimensions="40;40" position_when_picture_by_screen="900;740"/>
  <prev position="840;700" dimensions="40;40" position_when_picture_by_screen="840;740"/>
</GalleryScreen></menu>)";

// The box is 512 by 384 and centred, running from 256;192 to 768;576. That is exactly half of a
// 1024 by 768 picture, the smallest box that still allows a zoom.
constexpr const char* kGalleryCommon = R"(<menu><GalleryScreen background_image="gallery_room">
  <picture_box_dst position="256;192" dimensions="512;384"/>
  <text position="112;600" dimensions="800;40" color="255;255;255"/>
  <room_movement><MovementLineParams accel_abs="4" speed_max_abs="2" back_accel_abs="4"/></room_movement>
</GalleryScreen></menu>)";

// The demo campaign's four levels played in order; the tower's scene is wider than the screen.
class GalleryFixture : public MapFixture {
public:
    GalleryFixture() : MapFixture(kGallerySkin, kGalleryCommon)
    {
        for (const auto& [name, size] : {std::pair{"forest", "1024;768"}, std::pair{"river", "1024;768"},
                                         std::pair{"tower", "1600;768"}, std::pair{"cave", "1024;768"}})
            dir.write(std::string("data/logic/levels/") + name + ".xml",
                      std::string("<root><level><window0 position=\"0;0\" dimensions=\"") + size + "\"/></level></root>");
        // Brighter to the right: a mirrored copy is brighter to the left.
        std::vector<std::uint32_t> pixels;
        // Blue takes the values 0, 60, 120 and 180, so the first pixel is 0xFF000000 in the image
        // as given and 0xFF0000B4 in its mirrored copy.
        for (int i = 0; i < 4; ++i)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 60));
        pictures.pictures["gallery_room"] = kovra::testing::image_of(4, 1, pixels);
        // The playing order matters: it is the completion order in which the pictures are
        // expected.
        for (const char* id : {"0;0", "0;1", "0;2", "1;0"})
            play(id);
    }
    // As a member of the derived class it is set up after the base's dir, whose path it takes, and
    // before the constructor's body runs. It is also destroyed before dir.
    logic::testing::CurrentDir in_dir{dir.path()};
};

TEST(GalleryPictures, CompletedGameLevelsOfTheScreensSizeInCompletionOrder)
{
    GalleryFixture g;
    const GalleryPictures pictures(g.map_player());
    const struct {
        int chapter;
        std::vector<std::string> names;
    } cases[] = {
        {-1, {"forest", "river", "cave"}},  // the tower's scene is larger than the screen
        {0, {"forest", "river"}},
        {1, {"cave"}},
        {2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        std::vector<std::string> names;
        // An index past the last picture gives an empty name, which ends the loop, so chapter 2
        // yields an empty list at once.
        for (int k = 0; !pictures.level_name(c.chapter, k).empty(); ++k)
            names.push_back(pictures.level_name(c.chapter, k));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(pictures.no_pictures(c.chapter), c.names.empty());
    }
    // The tower takes no index, so over all chapters 0 is the forest, 1 the river and 2 the cave
    // with id 1;0. Index 3 is past the end and gives an empty level.
    EXPECT_EQ(pictures.picture_level(-1, 2).level_id, "1;0");
    EXPECT_TRUE(pictures.picture_level(-1, 3).level_id.empty());
}

TEST(GalleryScreen, ThePageButtonsFollowThePicturesAndRestWhileTheRoomSlides)
{
    GalleryFixture g;
    GalleryScreen gallery(&g.f.system, -1, g.map_player());
    EXPECT_FALSE(gallery.button("/prev").is_enabled());
    EXPECT_TRUE(gallery.button("/next").is_enabled());
    EXPECT_EQ(gallery.page_background()->GetBits()[0], 0xFF000000u);
    gallery.move_room(+1);
    EXPECT_TRUE(gallery.room_moving());
    // The index changes as the slide begins, not when it ends, so the page background below is
    // already that of page 1.
    EXPECT_EQ(gallery.picture_index(), 1);
    EXPECT_FALSE(gallery.button("/prev").is_enabled());
    EXPECT_FALSE(gallery.button("/next").is_enabled());
    // Odd pages show the room mirrored.
    EXPECT_EQ(gallery.page_background()->GetBits()[0], 0xFF0000B4u);
    // The limit of 200 updates makes a slide that never ends fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 200 && gallery.room_moving(); ++i)
        gallery.on_calculate();
    EXPECT_FALSE(gallery.room_moving());
    EXPECT_TRUE(gallery.button("/prev").is_enabled());
    EXPECT_TRUE(gallery.button("/next").is_enabled());
    // Goes from index 1 to 2. The buttons are disabled during a slide, so they are read again only
    // once the room has stopped.
    gallery.move_room(+1);
    for (int i = 0; i < 200 && gallery.room_moving(); ++i)
        gallery.on_calculate();
    EXPECT_TRUE(gallery.button("/prev").is_enabled());
    EXPECT_FALSE(gallery.button("/next").is_enabled());  // the cave is the last picture
}

TEST(GalleryScreen, TheZoomRunsFromTheBoxToTheWholeScreen)
{
    // The corners are left, top, right and bottom, not a position and a size.
    const math::Rect2<int> box(256, 192, 768, 576);  // half the screen: k = 2
    const struct {
        float t;
        math::Rect2<float> rect;
    } cases[] = {
        {1.0f, {256.0f, 192.0f, 768.0f, 576.0f}},
        {0.0f, {0.0f, 0.0f, 1024.0f, 768.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const auto rect = gallery_zoom_rect({1024, 768}, box, c.t);
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->left(), c.rect.left(), 0.01f);
        EXPECT_NEAR(rect->top(), c.rect.top(), 0.01f);
        EXPECT_NEAR(rect->right(), c.rect.right(), 0.01f);
        EXPECT_NEAR(rect->bottom(), c.rect.bottom(), 0.01f);
    }
    // Halfway the picture is between the two, and grows steadily.
    const auto half = gallery_zoom_rect({1024, 768}, box, 0.5f);
    ASSERT_TRUE(half);
    // The widths at the two ends are 512 and 1024. Only a value strictly between them is asked
    // for, so the curve of the zoom may change without breaking this.
    EXPECT_GT(half->width(), 512.0f);
    EXPECT_LT(half->width(), 1024.0f);
    // A box as large as the picture leaves nothing to zoom between (no division by zero).
    EXPECT_FALSE(gallery_zoom_rect({1024, 768}, {0, 0, 1024, 768}, 0.5f));
}

TEST(GalleryPictures, TheDemoLevelsPicturesAreTheObjectsOfTheirLowestPlacesAtTheScreensSize)
{
    for (const char* level : {"forest", "river"}) {
        SCOPED_TRACE(level);
        const demo::LevelPlayOptions options = demo::default_level_play_options();
        demo::DemoLevelFolder folder(options.source_data, options.built_data, level);
        // The session works on the folder, so it is declared after it and destroyed before it.
        demo::DemoPlayerSession player(folder.folder(), "Ann");
        core::ObjsDataReader* reader = player.session().objs_data_reader();
        const auto picture = build_level_picture(reader, level);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetWidth(), 1024);
        EXPECT_EQ(picture->GetHeight(), 768);
        // Opaque all over, the forest hut's window too (the level shows its sky through it): the
        // picture filling the screen hides whatever was drawn before.
        const std::uint32_t* bits = picture->GetBits();
        // Alpha is the top byte of each pixel, so a pixel counts as see-through when the shift
        // leaves anything but 0xff. A half-transparent 0x80 counts just like a fully clear 0x00.
        const auto see_through = std::count_if(bits, bits + 1024 * 768, [](std::uint32_t argb) {
            return (argb >> 24) != 0xffu;
        });
        EXPECT_EQ(see_through, 0);
        // A level without files gives no picture.
        EXPECT_FALSE(build_level_picture(reader, "nowhere"));
    }
}

}  // namespace
}  // namespace kovra::game::gui
