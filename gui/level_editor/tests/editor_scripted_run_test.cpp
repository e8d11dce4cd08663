// A developer's session with the level editor on the demo level, through the play desktop's own
// wiring (cheating on, F4, the editor's keys and presses, the dialog's slots): an object imported
// from the vase artwork the build renders from SVG, a corner of its picture dragged, undone,
// redone, the level saved; then the level is prepared again from the saved files and played to
// its end. A second run saves without changes: the editor writes the marking file byte for byte
// as the marking tool wrote it from the level's text.

#include "base/config/config_store.h"
#include "corvel/events/events.h"
#include "framework/image_files/image_lib.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"
#include "logic/level/level_marking.h"
#include "logic/objects/material_obj.h"
#include "logic/testing/marking_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using demo::LevelPlay;
using demo::LevelPlayOptions;

constexpr const char* kVase = "data/logic/levels/forest/vase";
constexpr const char* kForestMarking = "data/logic/levels/forest.dat";

// The working folder gets an objects folder of its own (its entries still lead to the build's
// pictures), so that what the editor writes there stays in the working folder.
void own_objects_folder(const fs::path& folder)
{
    const fs::path gui = folder / "data" / "Gui";
    const fs::path built = fs::read_symlink(gui);
    fs::remove(gui);
    fs::create_directory(gui);
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().filename() != "Objects")
            fs::create_directory_symlink(entry.path(), gui / entry.path().filename());
    fs::create_directory(gui / "Objects");
    for (const auto& entry : fs::directory_iterator(built / "Objects"))
        fs::create_directory_symlink(entry.path(), gui / "Objects" / entry.path().filename());
}

LevelPlayOptions editing_options()
{
    LevelPlayOptions options = demo::default_level_play_options();
    options.config = {{"debug/@cheating", "1"}};
    options.play_mode = "by_title";
    options.before_start = own_objects_folder;
    return options;
}

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The box of the pixels with alpha of the artwork, as the import cuts it.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
Box painted_box(const ImageLib::Image& image)
{
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.bits[static_cast<std::size_t>(y) * image.width + x] >> 24) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return {left, top, right - left + 1, bottom - top + 1};
}

class EditorScriptedRun : public ::testing::Test {
protected:
    ~EditorScriptedRun() override
    {
        corvel::application_config().set("debug/@cheating", std::string("0"));
        (void)corvel::application_config().load_values();
    }

    static void press(LevelPlay& play, math::Point2f at)
    {
        play.desktop().set_mouse_position({static_cast<int>(at.x()), static_cast<int>(at.y())});
        play.frame();
        const corvel::SelectPressEvent event(nullptr);
        (void)play.desktop().handle(event);
    }
    static void drag_to(LevelPlay& play, math::Point2f at)
    {
        play.desktop().set_mouse_position({static_cast<int>(at.x()), static_cast<int>(at.y())});
        play.frame();
    }
    static void release(LevelPlay& play)
    {
        const corvel::SelectReleaseEvent event(nullptr);
        (void)play.desktop().handle(event);
        play.frame();
    }
};

TEST_F(EditorScriptedRun, ImportDragUndoRedoSaveThenPlayTheSavedLevel)
{
    const LevelPlayOptions options = editing_options();
    const fs::path art = options.built_data / "editor" / "import";
    const auto vase_art = ImageLib::LoadImage((art / "vase.png").string(), false);
    ASSERT_TRUE(vase_art);
    const Box box = painted_box(*vase_art);
    ASSERT_GT(box.width, 0);

    std::uint32_t vase_id = 0;
    math::Point2f dragged_corner;
    {
        LevelPlay play(options);
        ASSERT_TRUE(play.started());
        EditorInterface* editor = play.desktop().editor();
        ASSERT_NE(editor, nullptr);
        logic::Game& game = *play.desktop().game();
        ASSERT_TRUE(play.run_line("key 115"));  // F4: editor mode
        ASSERT_EQ(game.editor_mode(), 1);
        EditorCallbacks& dialog = editor->callbacks();

        // The dialog hands over the two chosen files.
        vase_id = game.marking().next_place_id();
        dialog.add_objs_from_images({(art / "vase.png").string(), (art / "vase_shadow.png").string()});
        ASSERT_TRUE(play.run_line("wait 100"));
        logic::Place* vase = editor->place_by_id(vase_id);
        ASSERT_NE(vase, nullptr);
        EXPECT_EQ(vase->obj_name().str(), kVase);
        EXPECT_EQ(vase->positions()[0].point(),
                  math::Point2f(static_cast<float>(box.left), static_cast<float>(box.top)));
        EXPECT_EQ(vase->obj_creation_data().shadow_name.str(), "../data/logic/levels/forest/vase_shadow");
        EXPECT_TRUE(fs::exists(play.folder() / "data/Gui/Objects/data/logic/levels/forest/vase.png"));
        EXPECT_TRUE(fs::exists(play.folder() / "data/Gui/Objects/data/logic/levels/forest/vase_shadow.png"));

        // Select it, then drag the bottom-right corner of its picture 12 pixels to the right.
        dialog.selected_place_id = static_cast<std::int32_t>(vase_id);
        dialog.select_place_by_id();
        ASSERT_EQ(editor->selected_place(), vase);
        dialog.set_mode_texture();
        const logic::PositionDrawingParams before = vase->positions()[0].drawing_params(0);
        const math::Point2f corner(static_cast<float>(box.left) + before.corner(2).x(),
                                   static_cast<float>(box.top) + before.corner(2).y());
        press(play, corner);
        ASSERT_TRUE(editor->has_handle());
        for (int step = 1; step <= 6; ++step)
            drag_to(play, {corner.x() + 2.0f * static_cast<float>(step), corner.y()});
        release(play);
        vase = editor->place_by_id(vase_id);
        const logic::PositionDrawingParams dragged = vase->positions()[0].drawing_params(0);
        EXPECT_NE(dragged.corner(2), before.corner(2));
        dragged_corner = dragged.corner(2);

        // Z takes the drag back, X brings it again.
        ASSERT_TRUE(play.run_line("key 90"));
        EXPECT_EQ(editor->place_by_id(vase_id)->positions()[0].drawing_params(0).corner(2), before.corner(2));
        ASSERT_TRUE(play.run_line("key 88"));
        EXPECT_EQ(editor->place_by_id(vase_id)->positions()[0].drawing_params(0).corner(2), dragged_corner);

        // The dialog's save: object data, shadows and marking files; then F4 leaves editor mode.
        dialog.save_level_data();
        ASSERT_TRUE(play.run_line("key 115"));
        EXPECT_EQ(game.editor_mode(), 0);

        // The level prepared again reads what was saved and plays to its end.
        ASSERT_TRUE(play.desktop().prepare_game());
        const auto placed = game.material_obj(BasicStrDup<char>(std::string(kVase)));
        ASSERT_TRUE(placed);
        const auto saved_place = std::find_if(game.marking().places().begin(), game.marking().places().end(),
                                              [&](const logic::Place& p) { return p.id() == vase_id; });
        ASSERT_NE(saved_place, game.marking().places().end());
        EXPECT_EQ(saved_place->positions()[0].drawing_params(0).corner(2), dragged_corner);
        EXPECT_EQ(saved_place->obj_creation_data().shadow_name.str(), "../data/logic/levels/forest/vase_shadow");
        ASSERT_TRUE(play.run_line("wait 200"));
        ASSERT_TRUE(play.run_line("find_all"));
        ASSERT_TRUE(play.run_line("wait 3000"));
        const auto& journal = play.journal();
        EXPECT_NE(std::find_if(journal.begin(), journal.end(),
                               [](const std::string& line) { return line.rfind("level complete", 0) == 0; }),
                  journal.end());
    }
}

TEST_F(EditorScriptedRun, SavingUnchangedPlacesWritesTheMarkingToolsFile)
{
    LevelPlay play(editing_options());
    ASSERT_TRUE(play.started());
    const std::string made_by_tool = file_bytes(play.folder() / kForestMarking);
    ASSERT_FALSE(made_by_tool.empty());
    ASSERT_TRUE(play.run_line("key 115"));
    play.desktop().editor()->callbacks().save_level_data();
    EXPECT_EQ(file_bytes(play.folder() / kForestMarking), made_by_tool);
}

}  // namespace
}  // namespace kovra::game::gui
