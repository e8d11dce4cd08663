#pragma once
// The level editor over the demo level played headless: the play desktop of the forest with
// cheating on, so that it builds its editor; enter() switches editor mode on with F4 (which loads
// the marking's places into the editor). The objects images folder is a temporary one when asked.

#include "base/config/config_store.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/tests/import_art.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::editor_testing {

class EditorFixture : public ::testing::Test {
protected:
    // images_in_temp_folder: the objects images folder is the test's own (what the import writes
    // lands there); otherwise the level's pictures stay where they are, to be drawn and hit.
    explicit EditorFixture(bool images_in_temp_folder = true) : play(cheating_options())
    {
        EXPECT_TRUE(play.started());
        if (images_in_temp_folder) {
            corvel::ConfigStore& store = corvel::application_config();
            store.set("data/@objects_images_folder", (dir / "objects").string());
            (void)store.load_values();
        }
        editor = play.desktop().editor();
        if (editor)
            editor->callbacks().editor_apply_params = [this] { ++applied; };
    }
    ~EditorFixture() override
    {
        corvel::ConfigStore& store = corvel::application_config();
        store.set("data/@objects_images_folder", std::string("data\\Gui\\Objects"));
        store.set("editor/@cut_level_path_for_add_objects_images", std::string("0"));
        store.set("debug/@cheating", std::string("0"));
        (void)store.load_values();
    }

    static demo::LevelPlayOptions cheating_options()
    {
        demo::LevelPlayOptions options = demo::default_level_play_options();
        options.config = {{"debug/@cheating", "1"}};
        return options;
    }

    // F4 into editor mode, which loads the marking's places (these, when given) into the editor.
    void enter(const EditorInterface::Places* marking_places = nullptr)
    {
        ASSERT_NE(editor, nullptr);
        if (marking_places)
            game().marking().places() = *marking_places;
        ASSERT_TRUE(play.run_line("key 115"));
        ASSERT_EQ(game().editor_mode(), 1);
    }

    [[nodiscard]] logic::Game& game() { return *play.desktop().game(); }
    [[nodiscard]] EditorInterface::Places& places() { return editor->places_doc().places(); }
    [[nodiscard]] EditorCallbacks& record() { return editor->callbacks(); }

    // Writes the art as a PNG below the test's "art" folder and returns its path.
    std::string paint(const std::string& relative, const Art& art) { return paint_art(dir / "art" / relative, art); }

    // The place of that id in the working list; null when none.
    logic::Place* place_with_id(std::uint32_t id)
    {
        for (auto& place : places())
            if (place.id() == id)
                return &place;
        return nullptr;
    }

    // Selects the place of that id as the dialog would (slot 13).
    void select(std::uint32_t id)
    {
        record().selected_place_id = static_cast<std::int32_t>(id);
        record().select_place_by_id();
    }

    platform::testing::TempDir dir;
    demo::LevelPlay play;
    EditorInterface* editor = nullptr;  // the desktop's
    int applied = 0;
};

}  // namespace kovra::game::gui::editor_testing
