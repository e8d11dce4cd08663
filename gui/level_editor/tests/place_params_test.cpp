// The place parameter callbacks on the demo level: what each copies into the selected place and
// whether it takes an undo snapshot, the parent, the colour from a hue, the shadow name choice,
// docking, the drawing-block clipboard and the save commands with the files they write.

#include "gui/level_editor/drawing_params_clipboard.h"
#include "core/session/session.h"
#include "framework/image/color.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/tests/editor_on_demo_level.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"
#include "logic/objects_data/obj_reaction.h"
#include "logic/objects_data/objs_data_reader.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using editor_testing::EditorOnDemoLevel;

// One free place selected, on plane 1 of the demo level.
logic::Place& select_one_place(EditorOnDemoLevel& level)
{
    // The mouse is put at a point of the screen, and the matching point on plane 1 is where the
    // place goes.
    const math::Point2f local = level.put_mouse({500, 300}, 1);
    level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(7, 1, local, 3, "lamp")});
    // The selection takes an iterator into the document's list, so the places must be set first.
    // The reference returned points into the same list and is good only until the list is
    // replaced.
    level.editor().select_place(level.places().begin());
    return level.places().front();
}

// Every case runs twice: with a selected place, where the parameter must arrive, and with an
// unselected one, where the place must stay equal to its copy.
TEST(PlaceParams, EachCallbackCopiesItsParameterWithOrWithoutASnapshot)
{
    using Callbacks = EditorCallbacks;
    using Check = std::function<bool(const logic::Place&)>;
    // The two drawing blocks of the first position. The checks capture these helpers by reference,
    // so they must stand before the table and outlive it.
    const auto block0 = [](const logic::Place& p) -> const logic::PositionDrawingParams& {
        return p.positions()[0].drawing_params(0);
    };
    const auto block1 = [](const logic::Place& p) -> const logic::PositionDrawingParams& {
        return p.positions()[0].drawing_params(1);
    };
    // A case fills the callback record with set, runs the editor method named by apply and reads
    // the place with check. The snapshot field tells whether one undo state is expected.
    const struct {
        const char* name;
        std::function<void(Callbacks&)> set;
        void (EditorInterface::*apply)();
        Check check;
        bool snapshot;
    } cases[] = {
        {"position", [](Callbacks& c) { c.param_x = 12.5f; c.param_y = -3.0f; }, &EditorInterface::apply_position,
         [](const logic::Place& p) { return p.positions()[0].point() == math::Point2f{12.5f, -3.0f}; }, true},
        {"presentation", [](Callbacks& c) { c.param_presentation = "p_lamp_on"; },
         &EditorInterface::apply_presentation,
         [](const logic::Place& p) { return p.positions()[0].presentation_name() == "p_lamp_on"; }, true},
        {"shown", [](Callbacks& c) { c.param_shown = 0; }, &EditorInterface::apply_shown,
         [](const logic::Place& p) { return p.positions()[0].flag() == 0; }, true},
        {"creation flag", [](Callbacks& c) { c.param_creation_flag = 1; }, &EditorInterface::apply_creation_flag,
         [](const logic::Place& p) { return p.obj_creation_data().lit; }, true},
        {"place flag", [](Callbacks& c) { c.param_place_flag = 0; }, &EditorInterface::apply_place_flag,
         [](const logic::Place& p) { return !p.editor_flag(); }, true},
        {"everpresent", [](Callbacks& c) { c.param_everpresent = 1; }, &EditorInterface::apply_everpresent,
         [](const logic::Place& p) { return p.obj_everpresent(); }, true},
        {"creation value", [](Callbacks& c) { c.param_creation_value = 4; }, &EditorInterface::apply_creation_value,
         [](const logic::Place& p) { return p.obj_creation_data().score_group == 4u; }, true},
        {"effect flag 1", [](Callbacks& c) { c.param_effect_flag_1 = 1; }, &EditorInterface::apply_effect_flag_1,
         [&](const logic::Place& p) { return block0(p).flip_horizontal; }, true},
        {"effect flag 2", [](Callbacks& c) { c.param_effect_flag_2 = 1; }, &EditorInterface::apply_effect_flag_2,
         [&](const logic::Place& p) { return block0(p).flip_vertical; }, true},
        {"effect 0", [](Callbacks& c) { c.param_effect_0 = 0.25f; }, &EditorInterface::apply_effect_0,
         [&](const logic::Place& p) { return block0(p).brightness == 0.25f; }, false},
        {"effect 1", [](Callbacks& c) { c.param_effect_1 = 0.5f; }, &EditorInterface::apply_effect_1,
         [&](const logic::Place& p) { return block0(p).contrast == 0.5f; }, false},
        {"effect 2", [](Callbacks& c) { c.param_effect_2 = -0.5f; }, &EditorInterface::apply_effect_2,
         [&](const logic::Place& p) { return block0(p).saturation == -0.5f; }, false},
        {"effect 4", [](Callbacks& c) { c.param_effect_4 = 0.75f; }, &EditorInterface::apply_effect_4,
         [&](const logic::Place& p) { return block0(p).alpha == 0.75f; }, false},
        {"second block's effect 4", [](Callbacks& c) { c.param_effect2_4 = 0.5f; }, &EditorInterface::apply_effect2_4,
         [&](const logic::Place& p) { return block1(p).alpha == 0.5f && block0(p).alpha == 0.0f; }, false},
        {"hue and its colour", [](Callbacks& c) { c.param_hue = 0.5f; }, &EditorInterface::apply_hue,
         [&](const logic::Place& p) {
             // The tint follows from the hue alone: 0.5 gives {127, 0, 255}, the same triple as in
             // the hue test below.
             return block0(p).hue == 0.5f && block0(p).tint_color == std::array<std::int32_t, 3>{127, 0, 255};
         },
         false},
        {"colour switch with the colour of the hue", [](Callbacks& c) { c.param_color_on = 1; c.param_hue = 0.0f; },
         &EditorInterface::apply_color_on,
         [&](const logic::Place& p) {
             // Switching the tint on also takes over the hue from the record and works out its
             // colour, so hue 0 gives pure red without a separate apply_hue().
             return block0(p).tint && block0(p).tint_color == std::array<std::int32_t, 3>{255, 0, 0} &&
                    block0(p).hue == 0.0f;
         },
         false},
        {"scale", [](Callbacks& c) { c.param_scale = 2.0f; }, &EditorInterface::apply_scale,
         [&](const logic::Place& p) { return block0(p).scale == 2.0f; }, false},
        {"second block's angle", [](Callbacks& c) { c.param_angle2 = 0.5f; }, &EditorInterface::apply_angle2,
         [&](const logic::Place& p) { return block1(p).angle == 0.5f && block0(p).angle == 0.0f; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so the undo count starts at zero and no earlier parameter is
        // left in the record.
        EditorOnDemoLevel level;
        const logic::Place& place = select_one_place(level);
        c.set(level.editor().callbacks());
        (level.editor().*c.apply)();
        EXPECT_TRUE(c.check(place));
        // Position, presentation, the flags and the creation value take a snapshot. The effect
        // numbers, hue, colour switch, scale and angle take none, so undo has no state of its own
        // for them.
        EXPECT_EQ(level.editor().places_doc().state_count(), c.snapshot ? 1u : 0u);

        // Without a selection nothing changes and no snapshot is taken.
        EditorOnDemoLevel unselected;
        const math::Point2f local = unselected.put_mouse({500, 300}, 1);
        const logic::Place untouched = EditorOnDemoLevel::make_place(7, 1, local, 3, "lamp");
        // The place is in the document but select_place() is not called, which is the only
        // difference from the first half.
        unselected.editor().places_doc().set_places({untouched});
        c.set(unselected.editor().callbacks());
        (unselected.editor().*c.apply)();
        EXPECT_EQ(unselected.places().front(), untouched);
        EXPECT_EQ(unselected.editor().places_doc().state_count(), 0u);
    }
}

TEST(PlaceParams, ValuesThatAreNoNumbersAreRefused)
{
    EditorOnDemoLevel level;
    // A copy and not a reference, because it must keep the state from before the refused values.
    const logic::Place before = select_one_place(level);
    // One value that is not a number and one that is infinite, each through a different callback:
    // neither may reach the place.
    level.editor().callbacks().param_x = std::numeric_limits<float>::quiet_NaN();
    level.editor().apply_position();
    level.editor().callbacks().param_effect_0 = std::numeric_limits<float>::infinity();
    level.editor().apply_effect_0();
    EXPECT_EQ(level.places().front(), before);
}

// The same call does two things: a name that no object has is refused and the field emptied, while
// an empty field detaches the place from its parent.
TEST(PlaceParams, ParentIsDetachedOrAnUnknownNameIsEmptied)
{
    EditorOnDemoLevel level;
    logic::Place& place = select_one_place(level);
    // With a parent the place has a position for each of the three states, which the size check
    // below confirms.
    place.set_parent("door", 3);
    place.positions()[2].set_point({1, 2});
    ASSERT_EQ(place.positions().size(), 3u);

    level.editor().callbacks().param_parent_id = "no such object";
    level.editor().apply_parent();
    EXPECT_TRUE(level.editor().callbacks().param_parent_id.empty());
    // The refused name leaves the old parent and its three positions alone; only the field in the
    // record changes.
    EXPECT_EQ(place.parent_id(), "door");
    EXPECT_EQ(place.positions().size(), 3u);

    // The field is empty now, after the refusal, so this second call detaches the place and one
    // position is left.
    level.editor().apply_parent();
    EXPECT_TRUE(place.parent_id().empty());
    EXPECT_EQ(place.positions().size(), 1u);
    // Both calls count, so the refused name took a snapshot too.
    EXPECT_EQ(level.editor().places_doc().state_count(), 2u);
}

// The hue goes round once in 2.0, so 1.0 is half a turn (cyan) and 2.0 is red again. Positive
// values go from red towards magenta and negative ones towards yellow. For 0.25, an eighth of a
// turn or 45 degrees, blue is 45 / 60 * 255 = 191.25, cut to 191; for 0.5, 30 degrees past
// magenta, red falls to 127.5, cut to 127.
TEST(PlaceParams, HueGivesItsColour)
{
    const struct {
        float hue;
        Tulo::Color color;
    } cases[] = {
        {0.0f, {255, 0, 0}}, {2.0f, {255, 0, 0}},    {0.5f, {127, 0, 255}},
        {0.25f, {255, 0, 191}}, {1.0f, {0, 255, 255}}, {-0.25f, {255, 191, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        const Tulo::Color got = hue_to_color(c.hue);
        EXPECT_EQ(got.GetRed(), c.color.GetRed());
        EXPECT_EQ(got.GetGreen(), c.color.GetGreen());
        EXPECT_EQ(got.GetBlue(), c.color.GetBlue());
        // The colour is opaque whatever the hue.
        EXPECT_EQ(got.GetAlpha(), 255);
    }
}

TEST(PlaceParams, ShadowNameChoosesItsEntryOrNone)
{
    EditorOnDemoLevel level;
    EditorCallbacks& record = level.editor().callbacks();
    // "p_stone" stands at both 1 and 3, and "p_Stone" differs only by a capital. The cases show
    // that the first match wins and that case matters.
    record.shadows = {"<empty>", "p_stone", "p_Stone", "p_stone"};
    int told = 0;
    record.editor_apply_params = [&] { ++told; };
    const struct {
        const char* name;
        bool apply;
        std::int32_t selection;
    } cases[] = {{"p_stone", false, 1}, {"p_Stone", true, 2}, {"p_cup", true, -1}, {"<empty>", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on over all the cases, so only its growth within one case is compared.
        const int before = told;
        level.editor().select_shadow_name(c.name, c.apply);
        EXPECT_EQ(record.shadows_selection, c.selection);
        EXPECT_EQ(told - before, c.apply ? 1 : 0);
    }
}

TEST(PlaceParams, DockingShowsTheInterfaceAtEitherEdge)
{
    EditorOnDemoLevel level;
    EditorInterface& editor = level.editor();
    // Hidden first, so that being visible afterwards can only come from docking.
    editor.hide();
    editor.set_dimensions({300, 200});
    editor.dock_right();
    EXPECT_TRUE(editor.is_visible());
    // The right edge of a screen 1024 wide: the left side lands at 1024 - 300 = 724, at the top.
    EXPECT_EQ(editor.position(), (math::Point2i{1024 - 300, 0}));
    editor.dock_left();
    EXPECT_EQ(editor.position(), (math::Point2i{0, 0}));
    // Wider than the screen: 1024 - 1100 = -76, so the right edges still meet and the left side
    // runs off the screen instead of stopping at 0.
    editor.set_dimensions({1100, 200});
    editor.dock_right();
    EXPECT_EQ(editor.position(), (math::Point2i{-76, 0}));
}

TEST(PlaceParams, CopiedDrawingBlockIsTheSelectedPlacesFirst)
{
    EditorOnDemoLevel level;
    // The clipboard does not belong to the level, so a block copied by an earlier test could still
    // be in it.
    drawing_params_clipboard().reset();
    level.editor().copy_drawing_params();
    // Without a selected place the copy does nothing, and the clipboard stays empty.
    EXPECT_FALSE(drawing_params_clipboard());
    logic::Place& place = select_one_place(level);
    place.positions()[0].drawing_params(0).brightness = 0.5f;
    level.editor().copy_drawing_params();
    ASSERT_TRUE(drawing_params_clipboard());
    EXPECT_EQ(*drawing_params_clipboard(), place.positions()[0].drawing_params(0));
    // Changing the place after copying shows that the clipboard holds its own values and not a
    // reference into the place.
    place.positions()[0].drawing_params(0).brightness = 0.0f;
    EXPECT_EQ(drawing_params_clipboard()->brightness, 0.5f);
}

// The reaction is reused through the kinds, so each call must replace both the action data and the
// type left by the one before.
TEST(PlaceParams, ActionKindMakesItsActionData)
{
    logic::ObjReaction reaction;
    set_action_kind(reaction, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<logic::ObjActionSetState>(reaction.action_data));
    EXPECT_EQ(reaction.action_type, logic::ObjActionId::set_state);
    set_action_kind(reaction, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<logic::ObjActionTooltip>(reaction.action_data));
    EXPECT_EQ(reaction.action_type, logic::ObjActionId::tooltip);
    // A kind with no action drops the tooltip data from the previous step and marks the type
    // invalid, so the two fields still agree.
    set_action_kind(reaction, 9);
    EXPECT_FALSE(reaction.action_data);
    EXPECT_EQ(reaction.action_type, logic::ObjActionId::invalid);
}

// Files of the level folder that are neither the level's own nor left over from a write.
std::vector<std::string> stray_files(const std::filesystem::path& folder)
{
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The marks are looked for anywhere in the name, and only directly in this folder, not in
        // its subfolders.
        if (name.find(".tmp") != std::string::npos || name.find("~") != std::string::npos)
            stray.push_back(name);
    }
    return stray;
}

TEST(PlaceParams, SaveWritesObjectsShadowsAndMarkingThatLoadBack)
{
    EditorOnDemoLevel level;
    const std::string path = level.play().desktop().level_files().base_path();
    const logic::LevelDataFiles files = logic::LevelMarking::level_data_files(path);
    // The document is filled from the level's own marking, so the save works on real places. The
    // check after it guards the call to front().
    level.editor().places_doc().set_places(level.game().marking().places());
    ASSERT_FALSE(level.places().empty());
    // Both numbers are exact in binary (halves and quarters), so the place read back can be
    // compared for equality.
    level.places().front().positions()[0].set_point({321.5f, 123.25f});
    // Removed first, so that finding the two files afterwards proves that this save wrote them.
    std::filesystem::remove(files.objs_data_file_path);
    std::filesystem::remove(files.shadows_data_file_path);

    level.editor().save_level_data();

    EXPECT_TRUE(std::filesystem::exists(files.objs_data_file_path));
    EXPECT_TRUE(std::filesystem::exists(files.shadows_data_file_path));
    EXPECT_TRUE(stray_files(std::filesystem::path(path).parent_path()).empty());
    // A new marking object reads the file from disk, so the comparison cannot be met by what the
    // level still has in memory.
    logic::LevelMarking saved;
    saved.set_level_file_path_without_ext(path);
    ASSERT_TRUE(saved.read_marking_file_if_exists());
    ASSERT_EQ(saved.places().size(), level.places().size());
    EXPECT_EQ(saved.places().front(), level.places().front());
    // Likewise a new reader, compared by names with the reader the session has in use.
    core::ObjsDataReader reread;
    reread.read_objs_files(files);
    const core::ObjsDataReader& reader = *level.play().desktop().session()->objs_data_reader();
    EXPECT_EQ(reread.level_obj_names(), reader.level_obj_names());
    EXPECT_EQ(reread.level_shadow_names(), reader.level_shadow_names());
}

TEST(PlaceParams, FailedObjectsFileKeepsTheMarkingAndTellsTheDeveloper)
{
    EditorOnDemoLevel level;
    const std::string path = level.play().desktop().level_files().base_path();
    const logic::LevelDataFiles files = logic::LevelMarking::level_data_files(path);
    const std::string marking = logic::LevelMarking::marking_file_path(path);
    const auto marking_size = std::filesystem::file_size(marking);
    // An empty list makes a wrong write visible: if the save went on after the failure, the
    // marking file would change its size and the game's marking would lose its places.
    level.editor().places_doc().set_places({});
    // A folder where the objects file should be: it cannot be replaced.
    std::filesystem::remove(files.objs_data_file_path);
    std::filesystem::create_directory(files.objs_data_file_path);
    std::vector<std::string> boxes;
    // The handler fills a local list and stands in for the real box, which would wait for a click.
    const auto previous = platform::set_message_box_handler([&](const char* text, const char* caption, std::uint32_t,
                                                                void*) {
        boxes.push_back(std::string(caption) + ": " + text);
        return platform::id_ok;
    });
    level.editor().save_level_data();
    // Put back before the checks: a failing ASSERT leaves the test at once, and the handler would
    // then refer to a list that is gone.
    platform::set_message_box_handler(previous);
    // One failure gives one message, and it must name the file that could not be written.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Error: "), std::string::npos);
    EXPECT_NE(boxes[0].find(files.objs_data_file_path), std::string::npos);
    // The marking file kept its size, and the game still has its places although the document is
    // empty.
    EXPECT_EQ(std::filesystem::file_size(marking), marking_size);
    EXPECT_FALSE(level.game().marking().places().empty());
}

}  // namespace
}  // namespace kovra::game::gui
