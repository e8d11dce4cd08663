#include "gui/tools/level_editor_demo_scene.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/tools/demo_skins.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::game::gui::demo {

std::unique_ptr<LevelPlay> play_in_level_editor(const LevelPlayOptions& options)
{
    // Cheating on while the desktop is built (it makes its editor then) and editor mode is
    // entered, off again afterwards so that the rest of the process plays as usual.
    LevelPlayOptions cheating = options;
    cheating.config.emplace_back("debug/@cheating", "1");
    auto play = std::make_unique<LevelPlay>(cheating);
    if (play->started() && play->desktop().editor())
        play->desktop().toggle_editor_mode();
    corvel::ConfigStore& config = corvel::application_config();
    config.set("debug/@cheating", "0");
    (void)config.load_values();
    if (play->started() && !play->desktop().editor())
        throw Exception("the desktop built no level editor");
    return play;
}

std::vector<std::uint32_t> draw_level_editor_demo(const LevelEditorDemoOptions& options)
{
    const LevelPlayOptions play_options = default_level_play_options();
    // The skins over resources that hold the overlay's font, gone with the scene.
    std::string error;
    const auto skins = DemoSkins::open(play_options.built_data.string(), 1024, 768, error);
    if (!skins)
        throw Exception(("the skins do not start: " + error).c_str());
    try {
        corvel::Skin::instance()->load_resources("Controls");
    } catch (const std::exception& e) {
        throw Exception((std::string("the overlay's font does not load: ") + e.what()).c_str());
    }
    const std::unique_ptr<LevelPlay> play = play_in_level_editor(play_options);
    if (!play->started())
        throw Exception("the demo level does not start");
    GameDesktop& desktop = play->desktop();
    EditorInterface* editor = desktop.editor();
    for (std::uint32_t i = 0; i < options.plane; ++i)
        editor->next_plane();
    editor->select_place(editor->find_place(options.place_id));
    editor->set_mode(options.mode);
    desktop.set_mouse_position(options.mouse);
    for (int frame = 0; frame < 6; ++frame)
        play->frame();
    return play->pixels();
}

}  // namespace kovra::game::gui::demo
