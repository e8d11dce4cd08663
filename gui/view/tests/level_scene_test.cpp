// The demo level on the loading worker and on screen: the worker builds the caches the first frame
// draws with, and a picture the object data names taken away leaves the level loading, the rest
// of it drawn, and one line naming the object and the file.

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/tasks_list.h"
#include "framework/surface/dd_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace kovra::game::gui::demo {
namespace {

namespace fs = std::filesystem;

// A copy of the level texts in which the object data names another picture file.
void rename_picture(const fs::path& objs_file, const std::string& from, const std::string& to)
{
    std::stringstream text;
    text << std::ifstream(objs_file).rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(objs_file) << s;
}

TEST(LevelScene, AMissingPictureIsOneLineNamingTheObjectAndTheFileAndTheRestIsDrawn)
{
    const platform::testing::TempDir dir;
    LevelSceneOptions options = default_level_scene_options();
    fs::copy(options.source_data / "logic", dir.path() / "logic", fs::copy_options::recursive);
    rename_picture(dir.path() / "logic" / "levels" / "forest_objs.xml", "forest/front.png", "forest/no_front.png");
    options.source_data = dir.path();
    options.lighting = false;

    (void)corvel::application_config().load_values();
    HeadlessScreen screen(true);
    const kovra::testing::LogCapture log;
    LevelScene scene(options, screen.display());
    scene.build_caches();
    Tulo::Graphics g(&screen.frame());
    for (int frame = 0; frame < 5; ++frame) {
        scene.update(1.0f / 60.0f);
        draw_level_frame(scene, g);
    }
    EXPECT_EQ(log.count("no_front.png"), 1) << log.text();
    EXPECT_EQ(log.count("object \"hut_front\""), 1) << log.text();
    EXPECT_EQ(log.count("EXPECT:"), 1) << log.text();  // nothing else goes wrong, frame after frame
    const auto pixels = screen.pixels();
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
              static_cast<long>(pixels.size() / 2));
}

// The shipped level without its lighting, every cache built as the loading worker builds them.
struct UnlitScene {
    static LevelSceneOptions unlit_options()
    {
        LevelSceneOptions options = default_level_scene_options();
        options.lighting = false;
        (void)corvel::application_config().load_values();
        return options;
    }
    LevelSceneOptions options = unlit_options();
    HeadlessScreen screen{true};
    LevelScene scene{options, screen.display()};

    UnlitScene() { scene.build_caches(); }
};

TEST(LevelScene, TheLoadingWorkerBuildsEveryCacheTheFirstFrameDrawsWithoutRebuildingIt)
{
    UnlitScene unlit;
    HeadlessScreen& screen = unlit.screen;
    LevelScene& scene = unlit.scene;
    std::vector<std::pair<ObjRenderer*, std::vector<Tulo::Image*>>> built;
    for (const auto& renderer : scene.renderers().renderers())
        if (auto* obj = dynamic_cast<ObjRenderer*>(renderer.get())) {
            std::vector<Tulo::Image*> images;
            for (const char* id : {"p_hut_room", "p_hut_front", "p_cup_red", "p_clock", "p_lamp"})
                if (const auto p = obj->drawer().presentation(BasicStrDup<char>(std::string(id))))
                    images.push_back(p->image_cache.get());
            if (!images.empty())
                built.emplace_back(obj, images);
        }
    ASSERT_GE(built.size(), 4u);  // the room, the front, the clock and the lamp are always there
    Tulo::Graphics g(&screen.frame());
    scene.update(1.0f / 60.0f);
    draw_level_frame(scene, g);
    for (const auto& [renderer, images] : built) {
        const obj_drawer::Presentation* drawn = renderer->drawer().presentation_last();
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(drawn->image_cache);
        EXPECT_NE(std::find(images.begin(), images.end(), drawn->image_cache.get()), images.end())
            << drawn->name.str() << " was built again by the first draw";
    }
}

TEST(LevelScene, AClickOnTheVisiblePixelsOfAWantedObjectReachesItThroughItsShape)
{
    UnlitScene unlit;
    HeadlessScreen& screen = unlit.screen;
    LevelScene& scene = unlit.scene;
    Tulo::Graphics g(&screen.frame());
    scene.update(1.0f / 60.0f);
    draw_level_frame(scene, g);
    logic::Game& game = *scene.game();
    std::shared_ptr<logic::MaterialObj> wanted;
    ObjRenderer* renderer = nullptr;
    for (const auto& r : scene.renderers().renderers()) {
        auto* obj_renderer = dynamic_cast<ObjRenderer*>(r.get());
        const auto obj = r->rendered_obj().lock();
        if (obj_renderer && obj && game.tasks_list() && game.tasks_list()->is_takeable(*obj)) {
            wanted = obj;
            renderer = obj_renderer;
            break;
        }
    }
    ASSERT_TRUE(wanted) << "the level wants no object";
    // Where its pixels are, the renderer's shape says; a point just outside its box misses.
    const math::Rect2<float> box = renderer->drawer().visible_box();
    ASSERT_GT(box.width(), 0.0f);
    const math::Point2f outside{box.left() - 30.0f, box.top() - 30.0f};
    EXPECT_FALSE(renderer->shape()->contains(outside));
    math::Point2f inside = box.center();
    for (float y = box.top(); y < box.bottom() && !renderer->shape()->contains(inside); y += 1.0f)
        for (float x = box.left(); x < box.right(); x += 1.0f)
            if (renderer->shape()->contains({x, y})) {
                inside = {x, y};
                break;
            }
    ASSERT_TRUE(renderer->shape()->contains(inside));
    const std::weak_ptr<logic::MaterialObj> clicked = wanted;
    wanted.reset();  // the game holds it until it is taken
    game.update(0.0f);
    game.click(inside);
    game.update(0.0f);
    // The level's seed plays it in search of pairs: the click makes it the first of a pair (and
    // its renderer draws it with its contour); in the other modes it is taken.
    if (game.play_mode() == logic::PlayMode::search_pairs)
        EXPECT_EQ(game.play_mode_clicks().selected().lock(), clicked.lock());
    else
        EXPECT_TRUE(renderer->is_finished());
}

}  // namespace
}  // namespace kovra::game::gui::demo
