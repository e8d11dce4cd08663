/*
 * Plays mouse and key input into a WalkEditor and checks what comes out: walls in the scene and
 * enemy paths in the editor. The scene supplies the mouse position and the pressed keys, so a test
 * sets these first and then calls the button handlers or update(). Presses and releases are
 * handler calls, while dragging and the Delete key take effect in update(). Wall tests run in the
 * mode the editor starts in; path tests switch to enemies first, where a right click needs a
 * marker left by a left click.
 */
#include "minigames/walk/walk_editor.h"

#include "minigames/walk/tests/walk_scene.h"

#include "base/config/config_store.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

namespace kovra::walk {
namespace {

using P = math::Point2<float>;

constexpr std::uint32_t vk_delete = platform::vk_delete;

WalkSegment editor_wall(P a, P b, bool blocks_sight = true) { return {{a, b}, blocks_sight}; }

class WalkEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }

    // The cast drops the fraction, so 105.9 would reach the editor as 105. The radius test
    // therefore hands its float points straight to the editor's lookups.
    void at(float x, float y) { scene.mouse_at = {static_cast<int>(x), static_cast<int>(y)}; }
    // The update runs while the button is down, as a frame would, but the mouse has not moved
    // since the press, so a wall end or point picked here stays in place.
    void click(float x, float y)
    {
        at(x, y);
        editor.lbutton_down();
        editor.update();
        editor.lbutton_up();
    }
    void rclick(float x, float y)
    {
        at(x, y);
        editor.rbutton_up();
    }
    // The key stays in the scene's set afterwards. A second call without clearing the set
    // therefore acts as a key still held, not as a new press.
    void press_delete()
    {
        scene.keys.insert(vk_delete);
        editor.update();
    }

    // The scene must be declared before the editor, which is constructed from a reference to it;
    // members are built in declaration order and destroyed in reverse.
    testing::Scene scene;
    WalkEditor editor{scene};
};

TEST_F(WalkEditorTest, WallEndsArePickedStrictlyInsideTheRadius)
{
    scene.walls.add_segment(editor_wall({100, 100}, {200, 100}));
    struct Case {
        P at;
        bool picked;
    };
    // The radius is 6 and the bound is exclusive: 105.9 lies 5.9 from the end at 100 and is
    // picked, while 106 and 206 lie exactly 6 away and are not.
    for (const Case& c : {Case{{100, 105.9f}, true}, Case{{100, 106}, false}, Case{{194.1f, 100}, true},
                          Case{{206, 100}, false}}) {
        EXPECT_EQ(!editor.find_wall_ends(c.at).empty(), c.picked) << c.at.x() << "," << c.at.y();
        // With no end in reach, nearest_wall_end returns its argument unchanged, so a result that
        // differs from the input means that it snapped.
        const P snapped = editor.nearest_wall_end(c.at);
        EXPECT_EQ(!(snapped == c.at), c.picked);
    }
}

TEST_F(WalkEditorTest, CoincidingWallEndsAreDraggedTogether)
{
    scene.walls.add_segment(editor_wall({100, 100}, {200, 100}));
    scene.walls.add_segment(editor_wall({300, 300}, {200, 100}));
    scene.walls.add_segment(editor_wall({200, 100}, {200, 0}));
    scene.walls.add_segment(editor_wall({201, 100}, {400, 400}));  // near but not the same point

    // Both (200, 100) and (201, 100) are within the radius here. The first is nearer, about 1.4
    // against 2.2 pixels, so its three walls move and the fourth stays.
    at(199, 101);
    editor.lbutton_down();
    at(249, 151);  // the grab offset (-1, 1) is kept
    editor.update();
    editor.lbutton_up();

    const auto& walls = scene.walls.segments();
    EXPECT_EQ(walls[0].segment.second(), (P{250, 150}));
    EXPECT_EQ(walls[1].segment.second(), (P{250, 150}));
    EXPECT_EQ(walls[2].segment.first(), (P{250, 150}));
    EXPECT_EQ(walls[3].segment.first(), (P{201, 100}));
    EXPECT_EQ(editor.marker(), (P{250, 150}));
}

TEST_F(WalkEditorTest, PressingAWallEndGivesItsWallsTheSegmentFlag)
{
    scene.walls.add_segment(editor_wall({100, 100}, {200, 100}, true));
    scene.walls.add_segment(editor_wall({200, 100}, {200, 200}, true));
    scene.walls.add_segment(editor_wall({300, 300}, {400, 300}, true));
    editor.set_segment_flag(false);  // no marker yet: nothing changes
    EXPECT_TRUE(scene.walls.segments()[0].blocks_sight);
    // The flag set before there was a marker was remembered: the press applies false to both walls
    // that meet here, one by its second end and one by its first.
    click(200, 100);
    EXPECT_FALSE(scene.walls.segments()[0].blocks_sight);
    EXPECT_FALSE(scene.walls.segments()[1].blocks_sight);
    EXPECT_TRUE(scene.walls.segments()[2].blocks_sight);
    editor.set_segment_flag(true);  // the walls at the marker follow
    EXPECT_TRUE(scene.walls.segments()[0].blocks_sight);
    EXPECT_TRUE(scene.walls.segments()[1].blocks_sight);
}

// Five clicks give three walls: one click only sets the start and one falls back on the marker.
// Each new wall starts where the previous one ended, so the marker moves along with the chain.
TEST_F(WalkEditorTest, RightClicksChainWallsSnappingToEndsAndNeverOfZeroLength)
{
    rclick(10, 10);  // the first sets the start only
    EXPECT_TRUE(scene.walls.segments().empty());
    rclick(100, 10);
    rclick(102, 12);  // snaps onto the marker itself: no wall
    rclick(100, 100);
    rclick(12, 8);  // snaps onto the first end: the chain closes
    ASSERT_EQ(scene.walls.segments().size(), 3u);
    EXPECT_EQ(scene.walls.segments()[0], editor_wall({10, 10}, {100, 10}));
    EXPECT_EQ(scene.walls.segments()[1], editor_wall({100, 10}, {100, 100}));
    EXPECT_EQ(scene.walls.segments()[2], editor_wall({100, 100}, {10, 10}));
    EXPECT_TRUE(scene.walls.modified());
}

// The marker at (100, 10) touches the first wall's second end and the second wall's first end, so
// both go. The third wall shares only the far end of a deleted one and stays.
TEST_F(WalkEditorTest, DeleteRemovesEveryWallAtTheMarkerOncePerPress)
{
    scene.walls.add_segment(editor_wall({10, 10}, {100, 10}));
    scene.walls.add_segment(editor_wall({100, 10}, {100, 100}));
    scene.walls.add_segment(editor_wall({100, 100}, {200, 200}));
    click(100, 10);
    press_delete();
    ASSERT_EQ(scene.walls.segments().size(), 1u);
    EXPECT_EQ(scene.walls.segments()[0], editor_wall({100, 100}, {200, 200}));
}

TEST_F(WalkEditorTest, PathsGrowAtTheEndAndSnapToTheirOwnPoints)
{
    editor.set_mode(WalkEditor::enemies);
    rclick(50, 50);  // no marker: nothing
    EXPECT_TRUE(editor.paths().empty());
    click(50, 50);
    // The first right click creates the path with two points, the marker at (50, 50) and the
    // clicked position; later ones append a single point each.
    rclick(150, 50);
    rclick(150, 150);
    rclick(53, 52);  // onto the first point: the same position again
    ASSERT_EQ(editor.paths().size(), 1u);
    const auto& points = editor.paths()[0]->points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[3].pos, (P{50, 50}));
    // The selection moves to the point just appended, even though it lies on top of point 0.
    EXPECT_EQ(editor.selection().point_index, 3u);
    EXPECT_TRUE(editor.modified());

    click(400, 400);  // away from every point: the next right click starts a new path
    rclick(500, 400);
    ASSERT_EQ(editor.paths().size(), 2u);
    EXPECT_EQ(editor.paths()[1]->points.size(), 2u);
}

TEST_F(WalkEditorTest, RotationsAndClosedFlagChangeTheSelectedPath)
{
    editor.set_mode(WalkEditor::enemies);
    click(50, 50);
    rclick(150, 50);
    const std::vector<PathRotation> turns = {{1.5f, 1.0f}, {-1.5f, 0.5f}};
    // The right click left point 1 selected, so the rotations go to that point alone, while the
    // closed flag belongs to the whole path.
    editor.set_point_rotations(turns);
    editor.set_path_closed(true);
    EXPECT_EQ(editor.paths()[0]->points[1].rotations, turns);
    EXPECT_TRUE(editor.paths()[0]->points[0].rotations.empty());
    EXPECT_TRUE(editor.paths()[0]->closed);
}

TEST_F(WalkEditorTest, DraggingAPathPointMovesIt)
{
    editor.set_mode(WalkEditor::enemies);
    click(50, 50);
    rclick(150, 50);
    // The grab is one pixel right of the point, and that offset is kept: the mouse at (201, 80)
    // puts the point at (200, 80).
    at(151, 50);
    editor.lbutton_down();
    at(201, 80);
    editor.update();
    editor.lbutton_up();
    EXPECT_EQ(editor.paths()[0]->points[1].pos, (P{200, 80}));
}

// A held Delete deletes once; each new press deletes the point nearest to the marker again.
TEST_F(WalkEditorTest, HeldDeleteRemovesOnePointAndTheEmptiedPathGoes)
{
    editor.set_mode(WalkEditor::enemies);
    click(50, 50);
    rclick(150, 50);
    rclick(150, 150);
    click(150, 150);
    press_delete();
    press_delete();
    press_delete();
    ASSERT_EQ(editor.paths().size(), 1u);
    EXPECT_EQ(editor.paths()[0]->points.size(), 2u);

    for (P p : {P{150, 50}, P{50, 50}}) {
        // The editor needs one update without the key to notice the release; otherwise the next
        // press would still count as the held one and delete nothing.
        scene.keys.clear();
        editor.update();
        click(p.x(), p.y());
        press_delete();
    }
    EXPECT_TRUE(editor.paths().empty());
}

TEST_F(WalkEditorTest, ChangingTheModeDropsMarkerSelectionAndDrag)
{
    editor.set_mode(WalkEditor::enemies);
    click(50, 50);
    rclick(150, 50);
    ASSERT_FALSE(editor.selection().path.expired());
    editor.set_mode(WalkEditor::obstacles);
    EXPECT_TRUE(editor.selection().path.expired());
    EXPECT_LT(editor.marker().x(), 0.0f);
    // Had the marker at (150, 50) outlived the mode change, this click would have drawn a wall
    // from there to (300, 300).
    rclick(300, 300);  // only sets the start again
    EXPECT_TRUE(scene.walls.segments().empty());
}

}  // namespace
}  // namespace kovra::walk
