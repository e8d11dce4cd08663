// The level editor in the game, as a developer meets it at the mouse: with cheating switched on
// in the program's configuration, F4 on a level shows the editor's dialog over the field. Clicks
// on the dialog's rows work the dialog and add no marking place under it; a click on the field
// beside it adds one. The plane counter stands on a light band, readable over the dark forest.
// On the river played in the differences mode (river_differences), a right press on the chest in
// the first picture steps the chest of the second picture as well.
//
// In-process, not a run of the program (hence `EditorPanelInProcess`): the game runs in this
// process (its configuration file is the test's own), from a data folder whose objects folder is
// the test's, so that what the editor writes stays there, and the test reads the editor's and the
// level's memory. Input reaches it as window messages at screen positions.

#include "main/tests/game_folder.h"
#include "main/tests/scripted_game_player.h"

#include "corvel/controls/edit_box.h"
#include "corvel/skins/skin.h"
#include "editors/editor/editor_dialog.h"
#include "framework/app/tulo_app_base.h"
#include "framework/widgets/widget_manager.h"
#include "framework/util/run_time_module.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/editor_module.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/game_screen.h"
#include "gui/testing/reference_image.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "minigames/walk/walk.h"
#include "minigames/walk/walk_editor.h"
#include "platform/dynamic_library.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/process_paths.h"
#include "platform/text.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    return kovra::game::testing::own_config_name("editor_panel_run_");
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
        return math::Point2i{m_dialog->GetX() + at.x + 20, m_dialog->GetY() + at.y + 2};
    }

private:
    std::unique_ptr<platform::DynamicLibrary> m_library;
    editor_dialog::EditorDialog* m_dialog = nullptr;
};

using EditorScenario = std::function<bool(testing::ScriptedGamePlayer&, gui::GameDesktop&)>;
// Answers the screen on top first (true: answered or waiting; false: the player's own answer).
using TopScenario = std::function<bool(testing::ScriptedGamePlayer&, screens::Screen&)>;

// Message boxes asked during a run with cheating (each answered OK).
int g_editor_run_boxes_asked = 0;

// Runs the program as options ask with cheating on; the scenario answers the screens on top
// first. The message boxes the editors ask are answered OK.
void run_with_cheating(GameAppOptions options, const TopScenario& scenario, bool& finished)
{
    const platform::testing::TempDir dir;
    const CheatingSwitch cheating(editor_run_config_name());
    const fs::path data = data_with_own_objects_folder(dir.path());
    const fs::path before = fs::current_path();
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", (dir.path() / "home").string());
    g_editor_run_boxes_asked = 0;
    const auto previous_boxes = platform::set_message_box_handler([](const char*, const char*, std::uint32_t, void*) {
        ++g_editor_run_boxes_asked;
        return static_cast<int>(platform::id_ok);
    });
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    options.headless = true;
    fs::current_path(dir.path());
    Tulo::SetUserDataSubFolder("");
    {
        testing::ScriptedPlay play;
        play.most_steps = kEditorMostSteps;
        play.answer_first = [&](testing::ScriptedGamePlayer& player, screens::Screen& top) {
            return scenario(player, top);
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

// Plays the level with cheating on; once the level runs, the scenario answers the play screen
// until it reports true.
void run_with_editor(const std::string& level, int play_mode, const EditorScenario& scenario, bool& finished)
{
    GameAppOptions options;
    options.level = level;
    options.play_mode = play_mode;
    run_with_cheating(options, [&](testing::ScriptedGamePlayer& player, screens::Screen& top) {
        auto* screen = dynamic_cast<gui::GameScreen*>(&top);
        if (!screen)
            return false;
        gui::GameDesktop& desktop = screen->desktop();
        if (!finished && desktop.level_started() && desktop.is_enabled())
            finished = scenario(player, desktop);
        return true;
    }, finished);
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

TEST(EditorPanelInProcess, ClicksOnTheDialogAddNoPlaceAndTheFieldStillTakesThem)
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

// A key and the character it types, as the window gives them.
struct TypedKey {
    std::uint32_t key;
    const char* text;
};

// Typing phase n of the keys: the even phases press a key, the odd ones give its character, as
// a keyboard sends them one after the other.
void type_phase(testing::ScriptedGamePlayer& player, const TypedKey* keys, int n)
{
    const TypedKey& typed = keys[n / 2];
    if (n % 2 == 0)
        player.key(typed.key);
    else
        player.type(typed.text);
}

// Each of these is a command of the screen under the field while no field has the keys.
constexpr TypedKey kEditorRunLevelTyping[] = {
    {platform::letter_key('Z'), "z"},  // undo
    {platform::letter_key('E'), "e"},  // the everpresent question
    {platform::vk_oem_minus, "-"},     // the plane below
    {platform::vk_space, " "},         // pause
};

TEST(EditorPanelInProcess, KeysTypedIntoADialogFieldAreTextThere)
{
    EditorDialogAccess dialog;
    std::size_t places_added = 0, places_after_typing = 0;
    bool undone_again = false;
    std::uint32_t plane_before = 0, plane_after = 0;
    std::string field_while_typing;
    int boxes_asked = -1;
    bool paused = true;
    int phase = 0;
    bool finished = false;
    const int typing_phases = 2 * static_cast<int>(std::size(kEditorRunLevelTyping));
    const EditorScenario scenario = [&](testing::ScriptedGamePlayer& player, gui::GameDesktop& desktop) {
        gui::EditorInterface* editor = desktop.editor();
        const auto presentation_row = [&dialog] {
            return dialog.get() ? dialog.get()->row_text(dialog.get()->row_of("Presentation")) : std::string();
        };
        if (!editor)
            return true;
        const int at = phase++;
        if (at == 0) {
            player.key(kEditorF4);
        } else if (at == 1) {
            player.key(platform::vk_oem_plus);  // a plane up, so that "-" would show
        } else if (at == 2) {
            player.click(300, 420);  // a place added: something to undo
        } else if (at == 3) {
            places_added = editor->places_doc().places().size();
            plane_before = editor->plane_index();
            if (const auto row = dialog.row_point("Presentation"))
                player.click(row->x(), row->y());
        } else if (at < 4 + typing_phases) {
            type_phase(player, kEditorRunLevelTyping, at - 4);
        } else if (at == 4 + typing_phases) {
            places_after_typing = editor->places_doc().places().size();
            plane_after = editor->plane_index();
            boxes_asked = g_editor_run_boxes_asked;
            paused = desktop.game()->is_paused();
            field_while_typing = presentation_row();
            player.click(300, 420);  // on the place added: the keys are the editor's again
        } else if (at == 5 + typing_phases) {
            player.key(platform::letter_key('Z'));
        } else {
            undone_again = editor->places_doc().can_redo();
            return true;
        }
        return false;
    };
    run_with_editor("forest", 0, scenario, finished);
    ASSERT_TRUE(finished) << "the play screen left the top (the pause came up) after phase " << phase;
    ASSERT_NE(dialog.get(), nullptr) << "the editor's dialog module was not loaded";
    EXPECT_GT(places_added, 0u);
    EXPECT_EQ(places_after_typing, places_added);
    EXPECT_EQ(plane_after, plane_before);
    EXPECT_EQ(boxes_asked, 0);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(field_while_typing.ends_with("ze- _")) << field_while_typing;
    EXPECT_TRUE(undone_again);
}

// The walk game's editor: with the developer switch, F4 and E open its paths and the host's
// field of a path point's turns.
TEST(EditorPanelInProcess, KeysTypedIntoTheWalkEditorsFieldAreTextThere)
{
    constexpr TypedKey typing[] = {
        {platform::letter_key('E'), "e"},  // the editor's other mode
        {platform::letter_key('C'), "c"},  // completion
        {platform::vk_space, " "},         // pause
    };
    const int typing_phases = 2 * static_cast<int>(std::size(typing));
    int phase = 0;
    bool finished = false, debug_font = false, paused = true, completing = true;
    int game_mode = -1, editor_mode = -1, editor_mode_after_click = -1;
    std::u16string field;
    const TopScenario scenario = [&](testing::ScriptedGamePlayer& player, screens::Screen& top) {
        auto* host = dynamic_cast<gui::MiniGameScreen*>(&top);
        if (!host)
            return false;
        auto* game = dynamic_cast<walk::Walk*>(host->mini_game());
        if (finished || !game)
            return true;
        const int at = phase++;
        corvel::EditBox* box = host->walk_rotations_box();
        if (at == 0) {
            player.key(kEditorF4);
        } else if (at == 1) {
            player.key(platform::letter_key('E'));
        } else if (at == 2) {
            if (game->editor().paths().empty() || game->editor().paths()[0]->points.empty())
                return finished = true;
            const math::Point2<float> point = game->editor().paths()[0]->points[0].pos;
            player.click(static_cast<int>(point.x()), static_cast<int>(point.y()));
        } else if (at == 3) {
            if (!box)
                return finished = true;
            const Tulo::Point origin = box->GetScreenPosition();
            player.click(origin.x + box->GetWidth() / 2, origin.y + box->GetHeight() / 2);
        } else if (at < 4 + typing_phases) {
            type_phase(player, typing, at - 4);
        } else if (at == 4 + typing_phases) {
            game_mode = game->mode();
            editor_mode = game->editor().mode();
            completing = host->completion_started();
            paused = game->is_paused();
            field = box ? box->text() : u"";
            // The editor's texts are drawn with it.
            debug_font = corvel::Skin::instance() && corvel::Skin::instance()->try_font("DebugFont");
            player.click(512, 60);  // on the game: the keys are the game's again
        } else if (at == 5 + typing_phases) {
            player.key(platform::letter_key('E'));
        } else {
            editor_mode_after_click = game->editor().mode();
            finished = true;
        }
        return true;
    };
    GameAppOptions options;
    options.mini_game = "walk:walk_courtyard";
    run_with_cheating(options, scenario, finished);
    ASSERT_TRUE(finished);
    ASSERT_GE(phase, 4 + typing_phases) << "no path point or no field to type into";
    EXPECT_EQ(game_mode, walk::WalkWorld::edit);
    EXPECT_EQ(editor_mode, walk::WalkEditor::enemies);
    EXPECT_FALSE(completing);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(field.ends_with(u"ec ")) << platform::utf16_to_utf8(field);
    EXPECT_EQ(editor_mode_after_click, walk::WalkEditor::obstacles);
    EXPECT_TRUE(debug_font);
}

TEST(EditorPanelInProcess, ARightPressInTheDifferencesModeStepsTheObjectInBothPictures)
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
