#include "gui/tools/task_list_demo_scene.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/image/graphics.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/surface/dd_image.h"
#include "gui/interface/task_element_interface.h"
#include "gui/interface/task_list_object_picture.h"
#include "gui/tools/headless_screen.h"
#include "logic/game/game.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list.h"

#include <filesystem>

namespace kovra::game::gui::demo {

namespace {

constexpr float task_list_demo_step = 1.0f / 30.0f;

// The main skin again, over resources that hold the panel's fonts (the shell's start makes it
// without any).
class TaskListDemoSkins {
public:
    explicit TaskListDemoSkins(const std::filesystem::path& built_data) : m_resources(&m_host)
    {
        std::string error;
        m_startup = corvel::SkinStartup::open(built_data.string(), "en", error);
        if (!m_startup)
            throw Exception(("the skins do not start: " + error).c_str());
        corvel::Skin::create_instance(&m_resources);
        // The manifest names the fonts from the data folder's parent, where the start-up went.
        try {
            corvel::Skin::instance()->load_resources("TaskList");
        } catch (const std::exception& e) {
            throw Exception((std::string("the task list's fonts do not load: ") + e.what()).c_str());
        }
    }
    ~TaskListDemoSkins() { corvel::Skin::destroy_instance(); }
    TaskListDemoSkins(const TaskListDemoSkins&) = delete;
    TaskListDemoSkins& operator=(const TaskListDemoSkins&) = delete;

private:
    Tulo::MemoryResourceHost m_host;
    corvel::ResourceManager m_resources;
    std::unique_ptr<corvel::SkinStartup> m_startup;
};

void advance(LevelScene& scene, TaskListInterface& panel, Tulo::Graphics& g, float seconds)
{
    for (float t = 0.0f; t < seconds; t += task_list_demo_step) {
        scene.update(task_list_demo_step);
        draw_level_frame(scene, g);
        // The interface's band under the panel, opaque as the game's: no object of the scene shows
        // through where the list draws, so the panel is seen on its own.
        const Tulo::Color previous = g.GetColor();
        g.SetColor(Tulo::Color(34, 26, 20, 255));
        g.FillRect(0, task_list_band_top, HeadlessScreen::width, HeadlessScreen::height - task_list_band_top);
        g.SetColor(previous);
        panel.update(task_list_demo_step);
        panel.draw(&g);
    }
}

}  // namespace

TaskListDemoFrame draw_task_list_demo(const TaskListDemoOptions& options)
{
    LevelSceneOptions scene_options = default_level_scene_options();
    scene_options.play_mode = options.play_mode;
    // The hut's differences are played on its own level: the scene at half size, twice.
    if (options.play_mode == "search_differences")
        scene_options.level = "forest_differences";
    const TaskListDemoSkins skins(scene_options.built_data);
    (void)corvel::application_config().load_values();
    HeadlessScreen screen(false);
    LevelScene scene(scene_options, screen.display());
    scene.build_caches();
    TaskListHooks hooks;
    hooks.build_object_picture = object_picture_builder(&scene);
    TaskListInterface panel(&scene, "menu/game/interface/tasks_list", std::move(hooks));
    Tulo::Graphics g(&screen.frame());
    advance(scene, panel, g, 1.0f);

    logic::Game& game = *scene.game();
    if (options.take_first && game.tasks_list() && !panel.elements().empty()) {
        const int index = panel.elements().front()->task_index();
        if (index >= 0) {
            logic::take_obj_for_task_element(game, *game.tasks_list(), static_cast<std::uint32_t>(index));
            advance(scene, panel, g, options.after_take);
        }
    }
    return {screen.pixels(), panel.elements().size()};
}

}  // namespace kovra::game::gui::demo
