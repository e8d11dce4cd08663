// The level editor in the game, as a developer meets it at the mouse: with cheating switched on
// in the program's configuration, F4 on a level shows the editor's dialog over the field. Clicks
// on the dialog's rows work the dialog and add no marking place under it; a click on the field
// beside it adds one. The plane counter stands on a light band, readable over the dark forest.
// On the river played in the differences mode (river_differences), a right press on the chest in
// the first picture steps the chest of the second picture as well.
//
// The game runs in this process (its configuration file is the test's own), from a data folder
// whose objects folder is the test's, so that what the editor writes stays there. Input reaches
// it as window messages at screen positions.

#include "main/tests/scripted_game_player.h"

#include "editors/editor/editor_dialog.h"
#include "framework/app/tulo_app_base.h"
#include "framework/util/run_time_module.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/editor_module.h"
#include "gui/play/game_screen.h"
#include "gui/testing/reference_image.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "platform/dynamic_library.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/process_paths.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kEditorF4 = platform::vk_f4;
constexpr std::uint64_t kEditorMostSteps = 6000;

// The program's own configuration file for this test, with cheating on.
class CheatingSwitch {
public:
    explicit CheatingSwitch(const std::string& name)
    {
        m_file = fs::path(platform::executable_path()).parent_path() / "config" / (name + ".cfg.xml");
        fs::create_directories(m_file.parent_path());
        std::ofstream(m_file) << "<config><debug cheating=\"true\"/></config>";
    }
    ~CheatingSwitch() { fs::remove(m_file); }

private:
    fs::path m_file;
};

std::string editor_run_config_name()
{
    return std::string("editor_panel_run_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A data folder whose entries lead to the build's, but for the objects folder (its files lead
// there too): the mask file written at the end of a run with cheating lands in the test's.
fs::path data_with_own_objects_folder(const fs::path& folder)
{
    const fs::path built = KOVRA_BUILD_DATA_DIR;
    const fs::path data = folder / "data";
    const auto mirror = [](const fs::path& from, const fs::path& to, const fs::path& except) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != except) {
                if (entry.is_directory())
                    fs::create_directory_symlink(entry.path(), to / entry.path().filename());
                else
                    fs::create_symlink(entry.path(), to / entry.path().filename());
            }
    };
    mirror(built, data, "logic");
    mirror(built / "logic", data / "logic", "objects");
    mirror(built / "logic" / "objects", data / "logic" / "objects", "");
    return data;
}

// The dialog the game's editor shows, reached through the module's export as the program's
// tests reach it.
class EditorDialogAccess {
public:
    EditorDialogAccess() : m_library(platform::open_dynamic_library(Tulo::run_time_module_path("editor")))
    {
        using Entry = editor_dialog::EditorDialog* (*)();
        if (m_library)
            if (const auto entry = reinterpret_cast<Entry>(m_library->find(gui::editor_dialog_name)))
                m_dialog = entry();
    }
    [[nodiscard]] editor_dialog::EditorDialog* get() const { return m_dialog; }
    // The screen point on the left part of the row with the label; nothing without the row.
    [[nodiscard]] std::optional<math::Point2i> row_point(const std::string& label) const
    {
        const int row = m_dialog ? m_dialog->row_of(label) : -1;
        if (row < 0)
            return std::nullopt;
        const Tulo::Point at = m_dialog->row_origin(row);
        return math::Point2i{m_dialog->mX + at.x + 20, m_dialog->mY + at.y + 2};
    }

private:
    std::unique_ptr<platform::DynamicLibrary> m_library;
    editor_dialog::EditorDialog* m_dialog = nullptr;
};

using EditorScenario = std::function<bool(testing::ScriptedGamePlayer&, gui::GameDesktop&)>;

// Plays the level with cheating on; once the level runs, the scenario answers the play screen
// until it reports true. The message boxes the editor asks are answered OK.
void run_with_editor(const std::string& level, int play_mode, const EditorScenario& scenario, bool& finished)
{
    const platform::testing::TempDir dir;
    const CheatingSwitch cheating(editor_run_config_name());
    const fs::path data = data_with_own_objects_folder(dir.path());
    const fs::path before = fs::current_path();
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", (dir.path() / "home").string());
    const auto previous_boxes = platform::set_message_box_handler(
        [](const char*, const char*, std::uint32_t, void*) { return static_cast<int>(platform::id_ok); });
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    GameAppOptions options;
    options.headless = true;
    options.level = level;
    options.play_mode = play_mode;
    fs::current_path(dir.path());
    Tulo::SetUserDataSubFolder("");
    {
        testing::ScriptedPlay play;
        play.most_steps = kEditorMostSteps;
        play.answer_first = [&](testing::ScriptedGamePlayer& player, screens::Screen& top) {
            auto* screen = dynamic_cast<gui::GameScreen*>(&top);
            if (!screen)
                return false;
            gui::GameDesktop& desktop = screen->desktop();
            if (!finished && desktop.level_started() && desktop.is_enabled())
                finished = scenario(player, desktop);
            return true;
        };
        play.done = [&finished](testing::ScriptedGamePlayer&) { return finished; };
        testing::ScriptedGamePlayer app(host, display.get(), options, play);
        app.set_config_name(editor_run_config_name());
        app.Product().mWorkingFolder = dir.path().string();
        app.Initialise();
        app.RunLoop();
    }
    fs::current_path(before);
    platform::set_message_box_handler(previous_boxes);
}

// The centre of the dynamic object's picture in level window w, as drawn now.
std::optional<math::Point2i> dyn_obj_centre(gui::GameDesktop& desktop, const std::string& id, int window)
{
    for (const auto& entry : desktop.renderers()) {
        auto* renderer = dynamic_cast<gui::ObjRenderer*>(entry.get());
        const auto obj = renderer ? std::dynamic_pointer_cast<logic::DynamicObj>(renderer->rendered_obj().lock()) : nullptr;
        const auto shape = obj && obj->id() == id && obj->position.window() == static_cast<std::uint32_t>(window) ? renderer->shape() : nullptr;
        if (!shape)
            continue;
        const math::Rect2f box = shape->bounding_box();
        return math::Point2i{static_cast<int>((box.left() + box.right()) / 2), static_cast<int>((box.top() + box.bottom()) / 2)};
    }
    return std::nullopt;
}

TEST(EditorPanelRun, ClicksOnTheDialogAddNoPlaceAndTheFieldStillTakesThem)
{
    EditorDialogAccess dialog;
    std::size_t places_before = 0, places_after_dialog = 0, places_after_field = 0;
    std::shared_ptr<Tulo::MemoryImage> picture;
    int phase = 0;
    bool finished = false;
    const EditorScenario scenario = [&](testing::ScriptedGamePlayer& player, gui::GameDesktop& desktop) {
        gui::EditorInterface* editor = desktop.editor();
        if (!editor)
            return true;  // no editor: nothing more to do (the checks below fail)
        const auto count = [editor] { return editor->places_doc().places().size(); };
        switch (phase++) {
        case 0:
            player.key(kEditorF4);
            return false;
        case 1:
            places_before = count();
            if (const auto at = dialog.row_point("Mode: places"))
                player.click(at->x(), at->y());
            return false;
        case 2:
            if (const auto at = dialog.row_point("Level editor"))
                player.click(at->x(), at->y());
            return false;
        case 3: {
            places_after_dialog = count();
            // Beside the dialog, on the field, far from every place.
            player.click(300, 420);
            return false;
        }
        case 4:
            places_after_field = count();
            picture = player.capture_screen();
            return true;
        default:
            return true;
        }
    };
    run_with_editor("forest", 0, scenario, finished);
    ASSERT_TRUE(finished);
    ASSERT_NE(dialog.get(), nullptr) << "the editor's dialog module was not loaded";
    EXPECT_GT(places_before, 0u);
    EXPECT_EQ(places_after_dialog, places_before);
    EXPECT_EQ(places_after_field, places_before + 1);
    ASSERT_TRUE(picture);
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", "editor_panel_run.png",
                                     picture);
}

TEST(EditorPanelRun, ARightPressInTheDifferencesModeStepsTheObjectInBothPictures)
{
    std::uint32_t first_before = 0, first_after = 0, second_before = 0, second_after = 0;
    bool both_found = false;
    int phase = 0;
    bool finished = false;
    const auto chest_state = [](gui::GameDesktop& desktop, int window) -> std::uint32_t {
        for (const auto& entry : desktop.renderers())
            if (auto* renderer = dynamic_cast<gui::ObjRenderer*>(entry.get()))
                if (const auto obj = std::dynamic_pointer_cast<logic::DynamicObj>(renderer->rendered_obj().lock());
                    obj && obj->id() == "river_chest" && obj->position.window() == static_cast<std::uint32_t>(window))
                    return obj->current_state_index();
        return 99;
    };
    const EditorScenario scenario = [&](testing::ScriptedGamePlayer& player, gui::GameDesktop& desktop) {
        switch (phase++) {
        case 0:
            player.key(kEditorF4);
            return false;
        case 1: {
            const auto first = dyn_obj_centre(desktop, "river_chest", 0);
            both_found = first && dyn_obj_centre(desktop, "river_chest", 1);
            first_before = chest_state(desktop, 0);
            second_before = chest_state(desktop, 1);
            if (first)
                player.right_click(first->x(), first->y());
            return false;
        }
        case 2:
            first_after = chest_state(desktop, 0);
            second_after = chest_state(desktop, 1);
            return true;
        default:
            return true;
        }
    };
    run_with_editor("river_differences", 2, scenario, finished);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(both_found);
    EXPECT_EQ(first_after, first_before + 1);
    EXPECT_EQ(second_after, second_before + 1);
}

}  // namespace
}  // namespace kovra::game
