// Raising and lowering a place among the places that overlap it on the demo level: the nearest
// overlapping level, the plane-wide room made above it, other planes untouched, `marking_changed`
// always, and undo bringing every shifted level back.

#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/tests/editor_on_demo_level.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/game_context.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kovra::game::gui {
namespace {

using editor_testing::EditorOnDemoLevel;

// Three lamps on one spot of plane 1 (places 1, 2, 3), one far away on plane 1 (4) and one on
// the spot on plane 2 (5), their shapes built by a few frames of the desktop. Their ids are
// 200 + the number, clear of the demo marking's ids, which its dynamic objects' states name.
class DepthScene {
public:
    explicit DepthScene(const std::vector<std::uint32_t>& levels) : m_level(EditorOnDemoLevel::Editor::desktops)
    {
        const math::Point2f spot = m_level.put_mouse({400, 300}, 1);
        const math::Point2f far = m_level.put_mouse({900, 600}, 1);
        const math::Point2f spot2 = m_level.put_mouse({400, 300}, 2);
        EditorInterface::Places places;
        for (std::uint32_t i = 0; i < 3; ++i)
            places.push_back(EditorOnDemoLevel::make_place(depth_id(i + 1), 1, spot, levels[i], "lamp"));
        places.push_back(EditorOnDemoLevel::make_place(depth_id(4), 1, far, levels[3], "lamp"));
        places.push_back(EditorOnDemoLevel::make_place(depth_id(5), 2, spot2, levels[4], "lamp"));
        m_level.editor().places_doc().set_places(places);
        m_level.editor().create_place_renderers();
        m_level.editor().next_plane();  // plane 1
        for (int i = 0; i < 3; ++i)
            m_level.play().frame();
        logic::connect_to_registry(m_level.game(), m_listener);
        m_listener.subscribe(logic::GameActionId::marking_changed, [this](logic::GameAction&) { ++m_marking_changed; });
    }

    [[nodiscard]] EditorOnDemoLevel& level() { return m_level; }
    [[nodiscard]] int marking_changed() const { return m_marking_changed; }
    [[nodiscard]] static std::uint32_t depth_id(std::uint32_t number) { return 200 + number; }
    // The current levels of the places by number.
    [[nodiscard]] std::map<std::uint32_t, std::uint32_t> levels()
    {
        std::map<std::uint32_t, std::uint32_t> out;
        for (const logic::Place& place : m_level.places())
            out[place.id() - 200] = place.positions()[0].level();
        return out;
    }

private:
    EditorOnDemoLevel m_level;
    logic::GamePacketClient m_listener;
    int m_marking_changed = 0;
};

TEST(EditorDepth, RaiseAndLowerStepOverTheNearestOverlappingLevel)
{
    using Levels = std::map<std::uint32_t, std::uint32_t>;
    const struct {
        const char* name;
        std::uint32_t id;
        bool up;
        Levels expected;
    } cases[] = {
        {"the lowest goes just above the next one; above it room is made on the whole plane", 1, true,
         {{1, 6}, {2, 5}, {3, 10}, {4, 21}, {5, 7}}},
        {"the highest takes the next lower level, which moves up with the rest", 3, false,
         {{1, 1}, {2, 6}, {3, 5}, {4, 21}, {5, 7}}},
        {"the highest overlapping one cannot go higher", 3, true, {{1, 1}, {2, 5}, {3, 9}, {4, 20}, {5, 7}}},
        {"the lowest cannot go lower", 1, false, {{1, 1}, {2, 5}, {3, 9}, {4, 20}, {5, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepthScene scene({1, 5, 9, 20, 7});
        EditorInterface& editor = scene.level().editor();
        ASSERT_GT(editor.place_shape_rect(scene.level().places().front()).width(), 0.0f);
        editor.select_place(scene.level().place_it(DepthScene::depth_id(c.id)));
        if (c.up)
            editor.raise_selected_place();
        else
            editor.lower_selected_place();
        EXPECT_EQ(scene.levels(), c.expected);
        EXPECT_EQ(scene.marking_changed(), 1);

        // One snapshot before the first change: undo restores every level.
        ASSERT_TRUE(editor.places_doc().can_undo());
        editor.places_doc().undo_state();
        EXPECT_EQ(scene.levels(), (Levels{{1, 1}, {2, 5}, {3, 9}, {4, 20}, {5, 7}}));
    }
}

TEST(EditorDepth, PlacesWithoutObjectOrSelectionAreNotMoved)
{
    DepthScene scene({1, 5, 9, 20, 7});
    EditorInterface& editor = scene.level().editor();
    editor.raise_selected_place();
    scene.level().places().front().set_obj_name({});
    editor.select_place(scene.level().places().begin());
    editor.raise_selected_place();
    EXPECT_EQ(editor.places_doc().state_count(), 0u);
    EXPECT_EQ(scene.marking_changed(), 0);
}

TEST(EditorDepth, DynamicObjectStateChoicePastTheStatesIsRefused)
{
    EditorOnDemoLevel level;
    EditorCallbacks& record = level.editor().callbacks();
    record.selected_dyn_obj = "no such object";
    level.editor().raise_selected_state();
    // Taken before the look-up, as every command does.
    EXPECT_EQ(level.editor().places_doc().state_count(), 1u);

    logic::DynObjInfo info;
    info.id = "door";
    info.states.resize(2);
    info.states[1].position = logic::Position(0, 0, {0, 0}, 4, 1);
    level.game().marking().dyn_obj_infos().push_back(info);
    record.selected_dyn_obj = "door";
    record.selected_state = 2;
    level.editor().lower_selected_state();
    record.selected_state = 1;
    level.editor().lower_selected_state();  // no live object: no rectangle, nothing moves
    EXPECT_EQ(level.game().marking().dyn_obj_infos().back().states[1].position.level(), 4u);
}

}  // namespace
}  // namespace kovra::game::gui
