// The object renderer over a started game: the light source's animations taking turns by their
// cycle counts, the lighting factor from the animation's curve, the shadow prepared once, and
// data that is not what it should be.

#include "gui/view/obj_renderer.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/reference_image.h"
#include "gui/testing/game_desktop.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/game_fixture.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using logic::LightSourcePresentationData;

using testing::GameDesktop;

BasicStrDup<char> name(const std::string& text) { return BasicStrDup<char>(text); }

// Builds a started game with one lit lamp whose light has two animations, together with two
// shadows, one with a picture and one without. Tests change the light data before they create the
// renderer, so each can shape its own case.
class ObjRendererTest : public ::testing::Test {
protected:
    ObjRendererTest()
    {
        corvel::ConfigStore& store = corvel::application_config();
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        skin.values = {{"menu/game/@visible_pixel_alpha", "100"}};
        write("lamp.png", 4, 4);
        write("light_a.png", 2, 4);  // two frames of 2 x 2 when cut into two rows
        write("light_b.png", 2, 2);
        // The shadow data below names the plain file "s_lamp.png", while the picture lies in the
        // shadows folder under the images folder.
        write("shadows/s_lamp.png", 6, 3);

        auto lamp = std::make_shared<logic::PresentationData>();
        lamp->id = name("p_lamp");
        lamp->file_name = "lamp.png";
        lamp->light_source = std::make_shared<logic::presentation_data::LightSource>();
        // The entries are linked by name: the object "lamp" has a state naming "p_lamp", whose
        // light source names "l_lamp". A name that differs in one place would leave the lamp
        // without its light.
        lamp->light_source->presentation_id = name("l_lamp");
        lamp->light_source->fire_point = {1, 1};
        data->presentations[lamp->id] = lamp;
        auto obj_data = std::make_shared<logic::StaticObjData>();
        obj_data->name = name("lamp");
        obj_data->states.push_back({name("p_lamp"), {}});
        data->objs[obj_data->name] = obj_data;
        light = std::make_shared<LightSourcePresentationData>();
        light->id = name("l_lamp");
        // The first curve rises from 0.2 at the start to 1.0 at the end; the second animation has
        // no curve at all.
        light->light_source_animations = {animation("light_a.png", 1, {{0.0f, 0.2f}, {1.0f, 1.0f}}),
                                          animation("light_b.png", 1, {})};
        // One pair for each animation, in the same order: the least and the greatest number of
        // cycles before the next one takes over. Equal numbers leave nothing to chance.
        light->animations_changing = {{2, 2}, {1, 1}};
        data->light_source_presentations[light->id] = light;
        auto shadow = std::make_shared<logic::ShadowData>();
        shadow->file_name = "s_lamp.png";
        data->shadows[name("s_lamp.png")] = shadow;
        auto no_picture = std::make_shared<logic::ShadowData>();
        // No picture is written for this name, so the shadow has data but nothing to draw.
        no_picture->file_name = "s_gone";
        data->shadows[name("s_gone")] = no_picture;

        obj = std::make_shared<logic::StaticObj>();
        obj->set_name(name("lamp"));
        obj->set_position(logic::Position(0, -1, {10, 10}, 1, 1));
        game.game.add_obj(obj);
        // The light animations run only while the object is lit.
        obj->lit = true;
    }

    void write(const std::string& file, int w, int h)
    {
        // The folder is created first because a name such as "shadows/s_lamp.png" contains a
        // subfolder.
        std::filesystem::create_directories((dir.path() / file).parent_path());
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0xFFFFFFFFu);
        ASSERT_TRUE(Tulo::SavePng((dir.path() / file).string(), pixels.data(), w, h));
    }
    LightSourcePresentationData::LightingAnimation animation(const std::string& file, int rows,
                                                             std::vector<logic::AnimationKey> curve)
    {
        LightSourcePresentationData::LightingAnimation a;
        a.file_name = (dir.path() / file).string();  // named from the game's folder
        a.num_rows = rows;
        a.play_time = 1.0f;
        a.additive = true;
        a.lighting_animation.keys = std::move(curve);
        return a;
    }

    const platform::testing::TempDir dir;
    // Declared above game, whose data manager is built from this pointer. It is still empty at
    // that moment; the constructor body fills it before the object is added.
    std::shared_ptr<logic::ObjsDataManager::Data> data = std::make_shared<logic::ObjsDataManager::Data>();
    logic::testing::StartedGame game{std::make_shared<logic::ObjsDataManager>(data)};
    core::testing::FakeSkinAttributes skin;
    const core::testing::SkinAttributesScope skins{nullptr, &skin};
    std::shared_ptr<LightSourcePresentationData> light;
    std::shared_ptr<logic::StaticObj> obj;
    GameDesktop desktop{game.game};
};

TEST_F(ObjRendererTest, LightAnimationsTakeTurnsAfterTheirCyclesAndTheFactorFollowsTheCurve)
{
    ObjRenderer renderer(&desktop, obj);
    // Each animation plays one second; two updates of 0.6 s complete one cycle. A plays 2 cycles,
    // B 1, then A again.
    const int expected[] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    std::vector<int> indexes;
    // The first 0.6 s update leaves A inside its pass and the second takes it to 1.2, past its one
    // second. Two cycles therefore take updates 1 to 4, B has 5 and 6, A has 7 to 10, and update
    // 11 shows B again.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        renderer.update(0.6f);
        indexes.push_back(renderer.light_animation_index());
        if (i == 0) {
            EXPECT_NEAR(renderer.lighting_factor(), 0.68f, 1e-5f);  // 0.2 + 0.8 x 0.6 on A's curve
        }
    }
    EXPECT_EQ(indexes, std::vector<int>(std::begin(expected), std::end(expected)));
    // The last update left B current, so the factor read here belongs to B.
    EXPECT_FLOAT_EQ(renderer.lighting_factor(), 1.0f);  // B has no curve: full light

    obj->lit = false;
    renderer.update(0.6f);
    // Without light the index is -1 and the factor 0, and the player is dropped, so no old
    // progress is left when the light comes back.
    EXPECT_EQ(renderer.light_animation_index(), -1);
    EXPECT_FLOAT_EQ(renderer.lighting_factor(), 0.0f);
    EXPECT_FALSE(renderer.light_source_animator().has_player());
    obj->lit = true;
    renderer.update(0.6f);
    EXPECT_EQ(renderer.light_animation_index(), 0);  // switched on again: from the first animation
}

TEST_F(ObjRendererTest, EachUserCutsASharedPictureIntoItsOwnRows)
{
    // Set before the renderer exists, so its first update already cuts the 2 by 4 picture into two
    // frames of 2 by 2.
    light->light_source_animations[0].num_rows = 2;
    ObjRenderer renderer(&desktop, obj);
    renderer.update(0.1f);
    const auto& spot = renderer.light_source_animator().m_animation_spot;
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->frame_count(), 2);
    // The visuals cache's copy keeps its own single row for every other user.
    const auto shared = desktop.obj_visuals_cache().image(light->light_source_animations[0].file_name);
    ASSERT_TRUE(shared);
    // The rows belong to the user's own image. Setting them on the shared one would cut the
    // picture for everybody who fetches it from the cache.
    EXPECT_EQ(shared->GetCelRows(), 1);
}

TEST_F(ObjRendererTest, AChangeWhoseMinimumExceedsItsMaximumIsReportedAndStillCounts)
{
    light->animations_changing = {{3, 1}, {1, 1}};
    const kovra::testing::LogCapture log;
    // A fixed seed makes the drawn number of cycles the same at every run, although the checks
    // below accept any number from 1 to 3.
    platform::srand(5);
    ObjRenderer renderer(&desktop, obj);
    int first_switch = 0;
    // The limit of 20 ends the loop if B never comes; first_switch then stays 0 and the lower
    // bound below fails.
    for (int update = 1; update <= 20 && !first_switch; ++update) {
        renderer.update(0.6f);
        if (renderer.light_animation_index() == 1)
            first_switch = update;
    }
    EXPECT_EQ(log.expectations("min <= max"), 1);
    // Between one and three cycles of A (two updates each) before B takes over.
    EXPECT_GE(first_switch, 3);
    EXPECT_LE(first_switch, 7);
}

TEST_F(ObjRendererTest, TheShadowIsPreparedOnceAndAShadowWithoutPictureIsNone)
{
    obj_drawer::ObjDrawer drawer(&desktop);
    Tulo::MemoryImage target(nullptr);
    target.SetSize(64, 64);
    Tulo::Graphics g(&target);
    const logic::PositionDrawingParams params;
    drawer.draw_shadow(g, name("s_lamp.png"), {5, 5}, params);
    // The prepared image is kept to compare identities: the second draw with the same name must
    // reuse it.
    const auto prepared = drawer.shadow_image();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->GetWidth(), 6);
    drawer.draw_shadow(g, name("s_lamp.png"), {5, 5}, params);
    EXPECT_EQ(drawer.shadow_image(), prepared);
    EXPECT_LE(Tulo::testing::ChannelDifference(target.GetBits()[6 * 64 + 6], 0xFFFFFFFFu), 1);

    drawer.draw_shadow(g, name("s_gone"), {5, 5}, params);  // data, but no picture
    // The old shadow must be gone too, or the object would go on casting the shadow of the
    // previous name.
    EXPECT_FALSE(drawer.shadow_image());

    drawer.draw_shadow(g, name("s_lamp.png"), {5, 5}, params);
    // Clearing forgets the prepared shadow, and the name must be forgotten with it. Otherwise the
    // next draw would take the shadow as already prepared and show none.
    drawer.clear();
    drawer.draw_shadow(g, name("s_lamp.png"), {5, 5}, params);  // a cleared drawer prepares it again
    EXPECT_TRUE(drawer.shadow_image());
}

TEST_F(ObjRendererTest, ALoopWithAPauseRestartsAtTheFirstUpdatePastThePause)
{
    write("blink.png", 2, 4);
    auto blink = std::make_shared<logic::PresentationData>();
    blink->id = name("p_blink");
    blink->file_name = "blink.png";
    blink->num_rows = 2;
    blink->play_time = 1.0f;
    blink->animation_looped = true;
    // Equal bounds fix the pause at 2 seconds, so the restart time can be stated exactly.
    blink->animation_cycles_interval = {2.0f, 2.0f};
    logic::PositionDrawingParams params;
    params.set_size({2, 2}, {0, 0});
    obj_drawer::ObjDrawer drawer(&desktop);
    drawer.add_presentation(obj_drawer::ObjDrawer::create_presentation_cache(blink, params, {}));
    Tulo::MemoryImage target(nullptr);
    target.SetSize(8, 8);
    Tulo::Graphics g(&target);
    // The first draw makes the presentation current; before it, presentation_last() would have
    // nothing to return.
    drawer.draw(g, name("p_blink"), {0, 0}, params, {}, false);
    const auto& spot = drawer.presentation_last()->animation_drawer;
    // Half-second steps of play time: the pass ends after 1.5 s, the stop is seen at 2.0, and the
    // pause of 2 s ends at 4.0.
    std::vector<float> restarts;
    // Starts as true so that the first pass, which is already playing, is not counted as a
    // restart.
    bool was_playing = true;
    for (int step = 1; step <= 10; ++step) {
        // The game is advanced before the drawer, so the drawer sees the new play time and the
        // recorded time is that of the same step.
        game.game.update(0.5f);
        drawer.update(0.5f);
        if (spot.is_playing() && !was_playing)
            restarts.push_back(game.game.play_time());
        was_playing = spot.is_playing();
    }
    // Ten steps end at 5.0 seconds, while a second pass begun at 4.0 is still running, so exactly
    // one restart is expected.
    EXPECT_EQ(restarts, std::vector<float>{4.0f});
}

}  // namespace
}  // namespace kovra::game::gui
