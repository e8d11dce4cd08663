#pragma once
// A level editor over the demo level played headless, in editor mode, with helpers that lay out
// places around a mouse point: what the editor's tests share.

#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/tools/level_editor_demo_scene.h"
#include "gui/tools/level_play.h"
#include "gui/view/level_positions.h"
#include "logic/game/game.h"
#include "logic/objects/place.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::gui::editor_testing {

class EditorOnDemoLevel {
public:
    // Where the editor comes from: one of the test's own over a desktop without cheating, or the
    // desktop's own (built with cheating on, in editor mode, so that the desktop draws the places
    // and the overlay).
    enum class Editor { own, desktops };

    explicit EditorOnDemoLevel(Editor which = Editor::own)
    {
        if (which == Editor::own) {
            m_play = std::make_unique<demo::LevelPlay>(demo::default_level_play_options());
            EXPECT_TRUE(m_play->started());
            m_own_editor = std::make_unique<EditorInterface>(&m_play->desktop());
            m_editor = m_own_editor.get();
            game().set_editor_mode(1);
        } else {
            m_play = demo::play_in_level_editor(demo::default_level_play_options());
            EXPECT_TRUE(m_play->started());
            m_editor = m_play->desktop().editor();
            // The tests lay out their own places: the marking's leave with their renderers.
            m_editor->remove_place_renderers();
        }
    }
    ~EditorOnDemoLevel() { m_own_editor.reset(); }

    [[nodiscard]] demo::LevelPlay& play() { return *m_play; }
    [[nodiscard]] EditorInterface& editor() { return *m_editor; }
    [[nodiscard]] logic::Game& game() { return *m_play->desktop().game(); }
    [[nodiscard]] EditorInterface::Places& places() { return m_editor->places_doc().places(); }

    // The mouse goes to the screen point; the point in the plane's own frame under it.
    math::Point2f put_mouse(math::Point2<int> screen, std::int32_t plane)
    {
        m_play->desktop().set_mouse_position(screen);
        return plane_local_position(game(), 0, plane,
                                    {static_cast<float>(screen.x()), static_cast<float>(screen.y())});
    }

    // A free place in window 0 at the plane point, shown, with the object name.
    static logic::Place make_place(std::uint32_t id, std::int32_t plane, math::Point2f point, std::uint32_t level,
                                   const std::string& obj_name = {})
    {
        logic::Place place(id, logic::Position(0, plane, point, level, 1));
        place.set_obj_name(BasicStrDup<char>(obj_name));
        return place;
    }

    // The place of that id in the editor's list; the end when none.
    [[nodiscard]] EditorInterface::PlaceIt place_it(std::uint32_t id) { return m_editor->find_place(id); }

private:
    std::unique_ptr<demo::LevelPlay> m_play;
    std::unique_ptr<EditorInterface> m_own_editor;
    EditorInterface* m_editor = nullptr;
};

}  // namespace kovra::game::gui::editor_testing
