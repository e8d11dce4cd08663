#pragma once
// The level editor over the demo level played headless: the play desktop of the forest, the
// game in editor mode with an editor of the test's own (enter() loads the marking's places into
// it), the objects images folder in a temporary folder, and pictures the test paints there.

#include "base/config_store.h"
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
    EditorFixture() : play(demo::default_level_play_options())
    {
        EXPECT_TRUE(play.started());
        corvel::ConfigStore& store = corvel::application_config();
        store.set("data/@objects_images_folder", (dir / "objects").string());
        (void)store.load_values();
        game().set_editor_mode(1);
        editor = std::make_unique<EditorInterface>(&play.desktop());
        (void)editor->init_callbacks();
        editor->callbacks().editor_apply_params = [this] { ++applied; };
    }
    ~EditorFixture() override
    {
        editor.reset();
        corvel::ConfigStore& store = corvel::application_config();
        store.set("data/@objects_images_folder", std::string("data\\Gui\\Objects"));
        store.set("editor/@cut_level_path_for_add_objects_images", std::string("0"));
        (void)store.load_values();
    }

    // The marking's places (these, when given) into the editor's working copy.
    void enter(const EditorInterface::Places* marking_places = nullptr)
    {
        if (marking_places)
            game().marking().places() = *marking_places;
        editor->reload_places();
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
    std::unique_ptr<EditorInterface> editor;
    int applied = 0;
};

}  // namespace kovra::game::gui::editor_testing
