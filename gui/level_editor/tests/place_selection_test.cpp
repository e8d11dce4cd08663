// The level editor's place selection and drag handles on the demo level: the place under the
// mouse (radius, ties, the selected place's priority, other planes), plane switching, the place
// and texture-corner handles, and the right press on a shadow.

#include "gui/level_editor/editor_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/level_editor/tests/editor_on_demo_level.h"
#include "logic/geometry/position_drawing_params.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::gui {
namespace {

using editor_testing::EditorOnDemoLevel;

// In NearestPlaceKeepsRadiusOrderAndSelection, put_mouse turns this window position into the
// editor's coordinates, and the offsets of a case are added to the result.
constexpr math::Point2<int> selection_test_mouse{500, 300};

// Builds the places of a case around the mouse and compares the iterator from nearest_place with
// the expected entry. Ids run from 100 in list order, so entry 1 is looked up as place 101.
TEST(PlaceSelection, NearestPlaceKeepsRadiusOrderAndSelection)
{
    struct Offset {
        float dx, dy;
        std::int32_t plane = 0;
    };
    // The grab radius is 6 and includes its edge. {0, 5}, {5, 0} and {-3, -4} all lie 5 away, so
    // list order decides. A selected place at distance 3 beats one at 1, but at distance 4 it
    // loses to it.
    const struct {
        const char* name;
        std::vector<Offset> places;
        int selected;  // index into places; -1 none
        int expected;  // -1: the end
    } cases[] = {
        {"6 pixels away is inside the grab radius", {{6, 0}}, -1, 0},
        {"6.5 pixels away is outside", {{6.5f, 0}}, -1, -1},
        {"equal distances: the earlier place", {{0, 5}, {5, 0}, {-3, -4}}, -1, 0},
        {"the nearer place", {{4, 0}, {0, -2}}, -1, 1},
        {"the selected place within 3 wins over a nearer one", {{3, 0}, {1, 0}}, 0, 0},
        {"the selected place beyond 3 competes like any other", {{0, 4}, {1, 0}}, 0, 1},
        {"places on other planes are not found", {{0, 0, 1}, {2, 0, 2}}, -1, -1},
        {"the nearest on the editor's plane", {{0, 0, 1}, {5, 0}}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level per case, so that no selection or place of the case before can influence the
        // search.
        EditorOnDemoLevel level;
        EditorInterface::Places places;
        std::uint32_t id = 100;
        for (const Offset& o : c.places) {
            // Converted for the place's own plane: {0, 0, 1} then lies exactly under the mouse on
            // plane 1, and its plane is what rules it out, not its distance.
            const math::Point2f local = level.put_mouse(selection_test_mouse, o.plane);
            places.push_back(EditorOnDemoLevel::make_place(id++, o.plane, {local.x() + o.dx, local.y() + o.dy}, 1));
        }
        // The places go in before the selection, since place_it looks the id up among them.
        level.editor().places_doc().set_places(places);
        if (c.selected >= 0)
            level.editor().select_place(level.place_it(100 + static_cast<std::uint32_t>(c.selected)));
        // Compared as an iterator, which tells two places at equal distance apart; end() stands
        // for nothing found.
        const auto found = level.editor().nearest_place();
        if (c.expected < 0)
            EXPECT_EQ(found, level.places().end());
        else
            EXPECT_EQ(found, level.place_it(100 + static_cast<std::uint32_t>(c.expected)));
    }
}

TEST(PlaceSelection, OutsideWindowZeroNothingIsFound)
{
    EditorOnDemoLevel level;
    const math::Point2f local = level.put_mouse({500, 300}, 0);
    level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 0, local, 1)});
    // The mouse leaves after the place was put under it, so the document still holds a place when
    // the search has to return end().
    level.play().desktop().set_mouse_position({-50, -50});
    EXPECT_EQ(level.editor().nearest_place(), level.places().end());
}

TEST(PlaceSelection, PlanesStopAtTheirEnds)
{
    EditorOnDemoLevel level;
    const std::size_t planes = level.game().marking().planes().size();
    // With fewer than two planes the last step back would have nowhere to go, and planes - 2 could
    // wrap around as an unsigned value.
    ASSERT_GE(planes, 2u);
    level.editor().previous_plane();
    EXPECT_EQ(level.editor().plane_index(), 0u);
    // More calls than there are planes: with 3 planes, index 2 is the last, and the surplus calls
    // must leave it there.
    for (std::size_t i = 0; i < planes + 2; ++i)
        level.editor().next_plane();
    EXPECT_EQ(level.editor().plane_index(), planes - 1);
    // One step back has to show at once, so the surplus calls above must not have been counted up
    // beyond the last plane.
    level.editor().previous_plane();
    EXPECT_EQ(level.editor().plane_index(), planes - 2);
}

TEST(PlaceSelection, PlaceHandleMovesTheCurrentPositionByTheMouse)
{
    EditorOnDemoLevel level;
    const math::Point2f local = level.put_mouse({500, 300}, 1);
    level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 1, local, 1)});
    // A reference into the document's list: the handle gets the address of this same element, so
    // the checks below see what it moved.
    logic::Place& place = level.places().front();
    // Pressed 2 to the right of the point: the point keeps that distance to the mouse.
    MoveablePoint_Place handle(&level.game(), &place, {502.0f, 300.0f});
    // The moves count from the press at (502, 300), not from the step before: mouse (490, 280)
    // gives 490 - 502 = -12 and 280 - 300 = -20, whatever the earlier steps did.
    const struct {
        math::Point2f mouse;
        math::Vector2f moved;
    } steps[] = {{{512, 310}, {10, 10}}, {{512, 300}, {10, 0}}, {{490, 280}, {-12, -20}}};
    for (const auto& step : steps) {
        handle.drag_to(step.mouse);
        EXPECT_FLOAT_EQ(place.positions()[0].point().x(), local.x() + step.moved.x());
        EXPECT_FLOAT_EQ(place.positions()[0].point().y(), local.y() + step.moved.y());
    }
}

// A dragged corner and the other end of the chosen edge move by opposite amounts, so the edge
// keeps its middle. The part of the mouse's way that is across the edge is dropped.
TEST(PlaceSelection, CornerDragStretchesTheEdgeItFirstMovesAlong)
{
    // The default quad: corners (-64, -64), (64, -64), (64, 64), (-64, 64) around the point.
    const struct {
        const char* name;
        // Here 0 and 2 take hold of a corner, and 4 of the middle of the edge between corners 0
        // and 1.
        std::uint32_t index;
        // Mouse moves one after another, each relative to the last. In the case that never starts
        // they add up to (0.1, -0.8), still under a pixel. For corner 2, (0.5, 0) decides nothing,
        // (0, 2) picks the edge to corner 1, and the later 3 to the right is ignored although it
        // is longer.
        std::vector<math::Vector2f> steps;
        std::array<math::Point2f, 4> corners;
    } cases[] = {
        {"corner 0 left: the top edge grows both ways",
         0, {{-1, 0}}, {{{-65, -64}, {65, -64}, {64, 64}, {-64, 64}}}},
        {"corner 0 up: the left edge grows both ways",
         0, {{0, -1}}, {{{-64, -65}, {64, -64}, {64, 64}, {-64, 65}}}},
        {"exactly diagonal: the edge shared with the next corner",
         0, {{-1, -1}}, {{{-65, -64}, {65, -64}, {64, 64}, {-64, 64}}}},
        {"less than about a pixel along either edge never starts",
         0, {{-0.8f, -0.8f}, {0.9f, 0}}, {{{-64, -64}, {64, -64}, {64, 64}, {-64, 64}}}},
        {"the edge chosen first stays for the whole drag",
         2, {{0.5f, 0}, {0, 2}, {3, 0}}, {{{-64, -64}, {64, -66}, {64, 66}, {-64, 64}}}},
        {"an edge middle slides its edge along itself",
         4, {{3, 0}}, {{{-61, -64}, {67, -64}, {64, 64}, {-64, 64}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorOnDemoLevel level;
        const math::Point2f local = level.put_mouse({500, 300}, 1);
        level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 1, local, 1)});
        logic::Place& place = level.places().front();
        math::Point2f mouse{500.0f, 300.0f};
        // The press is given at the place's point even when a corner is dragged: the handle works
        // with the mouse's way since the press, not with its distance to the corner.
        MoveablePoint_TextureCorner handle(&level.game(), &place, c.index, mouse);
        for (const math::Vector2f step : c.steps) {
            mouse = mouse + step;
            handle.drag_to(mouse);
        }
        // The corners are relative to the place's point, so the expected values need no local
        // added.
        const logic::PositionDrawingParams& block = place.positions()[0].drawing_params(0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(block.corner(i).x(), c.corners[static_cast<std::size_t>(i)].x()) << "corner " << i;
            EXPECT_FLOAT_EQ(block.corner(i).y(), c.corners[static_cast<std::size_t>(i)].y()) << "corner " << i;
        }
    }
}

// Two places that differ in id and shadow name get the same press and release; the number of
// snapshots tells them apart.
TEST(PlaceSelection, RightPressTakesASnapshotOnlyForAPlaceWithAShadow)
{
    EditorOnDemoLevel level;
    const math::Point2f local = level.put_mouse({500, 300}, 1);
    logic::Place plain = EditorOnDemoLevel::make_place(1, 1, local, 1, "stone");
    logic::Place shadowed = plain;
    shadowed.set_id(2);
    shadowed.obj_creation_data().shadow_name = BasicStrDup<char>(std::string("p_stone"));
    // The braces copy both places, so the id and the shadow name have to be set before this line.
    level.editor().places_doc().set_places({plain, shadowed});

    level.editor().select_place(level.place_it(1));
    level.editor().on_context_press();
    EXPECT_EQ(level.editor().places_doc().state_count(), 0u);
    // The first press is ended before the second begins, so the count of 1 below comes from the
    // shadowed place alone.
    level.editor().on_context_release();

    // The press lies far from the shadow's picture: one snapshot, no drag.
    level.play().desktop().set_mouse_position({5, 5});
    level.editor().select_place(level.place_it(2));
    level.editor().on_context_press();
    EXPECT_EQ(level.editor().places_doc().state_count(), 1u);
    level.editor().on_context_release();
}

TEST(PlaceSelection, RenderersFollowThePlacesAndLetThemGo)
{
    EditorOnDemoLevel level;
    const math::Point2f local = level.put_mouse({500, 300}, 1);
    level.editor().places_doc().set_places(
        {EditorOnDemoLevel::make_place(1, 1, local, 1), EditorOnDemoLevel::make_place(2, 1, local, 2)});
    // Comes after set_places, because a renderer points at the place inside the document's list,
    // as the address check below shows.
    level.editor().create_place_renderers();
    // Kept beyond clear_selection, so that the renderer can still be asked about its state after
    // the editor has let it go.
    const auto first = level.editor().place_renderer(level.places().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->place(), &level.places().front());
    EXPECT_NE(level.editor().place_drawer(level.places().back()), nullptr);

    level.editor().select_place(level.place_it(2));
    // Place 2 is the selected one, yet the renderer of place 1 must lose its place too: clearing
    // the selection lets go of renderers beyond the selected place's.
    level.editor().clear_selection();
    EXPECT_EQ(level.editor().selected_place(), nullptr);
    // The pointer has to be cleared as well as the renderer finished, so whoever still holds the
    // renderer cannot reach a place through it.
    EXPECT_EQ(first->place(), nullptr);
    EXPECT_TRUE(first->is_finished());
    EXPECT_FALSE(level.editor().place_renderer(level.places().front()));
    EXPECT_EQ(level.editor().place_drawer(level.places().front()), nullptr);
}

// One free place of the room under the mouse at (500, 300), selected on the room's plane; its point.
math::Point2f select_place_under_mouse(EditorOnDemoLevel& level)
{
    const math::Point2f local = level.put_mouse({500, 300}, 1);
    level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 1, local, 1)});
    // The editor has to be on the place's plane, since a press does not find places on other
    // planes.
    level.editor().next_plane();
    level.editor().select_place(level.place_it(1));
    return local;
}

// Goes through the whole drag: the press makes the handle and one snapshot, the drawing moves the
// place, the release drops the handle, and a single undo brings the point back.
TEST(PlaceSelection, OnePressOneDragOneUndoStep)
{
    EditorOnDemoLevel level;
    EditorInterface& editor = level.editor();
    const math::Point2f local = select_place_under_mouse(level);
    int told = 0;
    // Counts the calls, so that a drag step that fails to tell the dialog, or tells it twice,
    // shows up.
    editor.callbacks().editor_apply_params = [&] { ++told; };
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(1024, 768);
    // Takes a bare pointer, so the image must live longer; being declared first, it is destroyed
    // last.
    Tulo::Graphics g(image.get());

    level.play().desktop().set_mouse_position({504, 303});  // 5 pixels off the point
    editor.on_select_press();
    ASSERT_TRUE(editor.has_handle());
    // Moving the mouse does not drag by itself; the handle follows it during on_draw, so three
    // positions need three draws.
    for (const math::Point2<int> mouse : {math::Point2<int>{510, 310}, {530, 320}, {540, 323}}) {
        level.play().desktop().set_mouse_position(mouse);
        editor.on_draw(g);  // the frame's drag step
    }
    editor.on_select_release();
    EXPECT_FALSE(editor.has_handle());
    const math::Point2f moved = level.places().front().positions()[0].point();
    // From the press at (504, 303) to the last mouse (540, 323) is (36, 20). The 5 pixels between
    // press and point stay out of the result.
    EXPECT_FLOAT_EQ(moved.x(), local.x() + 36.0f);
    EXPECT_FLOAT_EQ(moved.y(), local.y() + 20.0f);
    // Each step published the point to the dialog.
    EXPECT_EQ(told, 3);
    EXPECT_EQ(editor.callbacks().param_x, moved.x());
    EXPECT_EQ(editor.callbacks().param_y, moved.y());

    // One snapshot for three drag steps: it belongs to the press, so undo takes back the whole
    // drag and not its last step.
    EXPECT_EQ(editor.places_doc().state_count(), 1u);
    editor.undo();
    // The place is fetched again rather than held from before, as an undo may replace the list's
    // contents. The comparison is exact because the old point is restored, not calculated back.
    EXPECT_EQ(level.places().front().positions()[0].point(), local);
    EXPECT_FALSE(editor.places_doc().can_undo());
}

TEST(PlaceSelection, OnlyAnotherModeLetsTheHandleGo)
{
    EditorOnDemoLevel level;
    EditorInterface& editor = level.editor();
    (void)select_place_under_mouse(level);
    // The mouse still rests at (500, 300), exactly on the place, so the press is sure to find it.
    editor.on_select_press();
    ASSERT_TRUE(editor.has_handle());
    editor.set_mode(EditorInterface::mode_places);
    EXPECT_TRUE(editor.has_handle());
    // No release is sent before this: the change of mode has to drop the handle by itself.
    editor.set_mode(EditorInterface::mode_by_image);
    EXPECT_FALSE(editor.has_handle());
    EXPECT_EQ(editor.mode(), EditorInterface::mode_by_image);
}

}  // namespace
}  // namespace kovra::game::gui
