// The level editor on the play desktop of the demo level: built only with cheating on, F4 into
// and out of editor mode (the edited places given back to the marking), the keys of undo, redo
// and the everpresent reset, the left press's grab, the states bound to places, and opening a
// level chosen in the dialog's list.

#include "gui/level_editor/editor_interface.h"

#include "base/testing/log_capture.h"
#include "corvel/events/events.h"
#include "gui/level_editor/editor_module.h"
#include "gui/level_editor/tests/editor_test_support.h"
#include "core/session/session.h"
#include "gui/view/level_positions.h"
#include "logic/game/game.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kovra::game::gui {
namespace {

using editor_test::EditorLevel;

// Each test drives a fresh EditorLevel by key presses and direct EditorInterface calls, then
// checks three things that must agree: the working list in places_doc(), its undo history and the
// EditorCallbacks record shared with the dialog. F4 fills the working list from the marking and
// hands it back on leaving, so most tests enter editor mode before they touch places. Leaving can
// raise a message box, which some tests answer through MessageBoxes. References are kept to the
// list itself across undo, redo and F4, because its elements may be replaced.
constexpr std::uint32_t key_f4 = platform::vk_f4, key_f5 = platform::vk_f5, key_f6 = platform::vk_f6, key_f7 = platform::vk_f7;
constexpr std::uint32_t key_e = platform::letter_key('E'), key_x = platform::letter_key('X'), key_z = platform::letter_key('Z');

// Keeps the list's order, so comparing two results checks the sequence of places as well as which
// ones are there.
std::vector<std::uint32_t> ids_of(const std::list<logic::Place>& places)
{
    std::vector<std::uint32_t> ids;
    for (const logic::Place& place : places)
        ids.push_back(place.id());
    return ids;
}

int everpresent_count(const std::list<logic::Place>& places)
{
    return static_cast<int>(std::count_if(places.begin(), places.end(), [](const logic::Place& p) { return p.obj_everpresent(); }));
}

// Answers every message box with the given button and keeps the texts.
class MessageBoxes {
public:
    // The handler captures this, so the object must stay where it was built for as long as the
    // handler is installed.
    explicit MessageBoxes(int answer)
        : m_previous(platform::set_message_box_handler([this, answer](const char* text, const char*, std::uint32_t, void*) {
              texts.emplace_back(text);
              return answer;
          }))
    {
    }
    // Puts back the handler found at construction, so nested instances have to end in reverse
    // order of creation, as locals do.
    ~MessageBoxes() { platform::set_message_box_handler(m_previous); }
    std::vector<std::string> texts;

private:
    // Declared after texts on purpose: initialising this member installs the handler, and texts
    // must already exist by then.
    platform::MessageBoxHandler m_previous;
};

TEST(LevelEditor, OnlyWithCheating)
{
    EditorLevel level(false);
    EXPECT_EQ(level.desktop().editor(), nullptr);
    EXPECT_EQ(level.desktop().editor_module(), nullptr);
    for (const std::uint32_t key : {key_f4, key_f5, key_f6, key_f7, key_z}) {
        SCOPED_TRACE(key);
        // The key press itself must still succeed; it is the mode that has to stay 0.
        ASSERT_TRUE(level.key(key));
        EXPECT_EQ(level.game().editor_mode(), 0);
    }
}

TEST(LevelEditor, F4EntersAndLeavesEditorMode)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    EXPECT_FALSE(editor.is_visible());
    EXPECT_EQ(editor.callbacks().level_objs_selection, -1);
    EXPECT_EQ(editor.callbacks().selected_place_id, -1);
    // Taken before F4, because leaving editor mode later overwrites the marking's places.
    const std::vector<std::uint32_t> marking_ids = ids_of(level.game().marking().places());
    ASSERT_FALSE(marking_ids.empty());

    // Starts before the first F4 and lives through both visits to editor mode, so the count at the
    // end covers every attempt to load the module.
    kovra::testing::LogCapture log;
    ASSERT_TRUE(level.key(key_f4));
    EXPECT_EQ(level.game().editor_mode(), 1);
    EXPECT_TRUE(editor.is_visible());
    EXPECT_EQ(ids_of(editor.places_doc().places()), marking_ids);
    EXPECT_EQ(editor.selected_place(), nullptr);
    EXPECT_EQ(editor.callbacks().places.size(), marking_ids.size());
    EXPECT_EQ(editor.callbacks().param_shown, 1);
    // No dialog module beside the test program: reported once, and the editor works without it.
    EXPECT_TRUE(level.desktop().editor_module()->load_attempted());
    EXPECT_FALSE(level.desktop().editor_module()->loaded());
    // With no module loaded nothing has filled editor_apply_params, so publishing to the dialog
    // logs this failed expectation. The number of times depends on how often the editor publishes,
    // hence a lower bound.
    EXPECT_GE(log.expectations("m_callbacks.editor_apply_params"), 1);

    // Edited places go back to the marking on leaving, the warning about the automatic marking
    // or not.
    editor.places_doc().places().pop_front();
    MessageBoxes boxes(platform::id_ok);
    ASSERT_TRUE(level.key(key_f4));
    EXPECT_EQ(level.game().editor_mode(), 0);
    EXPECT_FALSE(editor.is_visible());
    // The marking takes over the whole working list: ids {a, b, c} with the first place popped
    // must come back as {b, c}.
    EXPECT_EQ(ids_of(level.game().marking().places()),
              std::vector<std::uint32_t>(marking_ids.begin() + 1, marking_ids.end()));

    // A second visit must not try the module again, so the message count below stays at 1.
    ASSERT_TRUE(level.key(key_f4));
    ASSERT_TRUE(level.key(key_f4));
    EXPECT_EQ(log.count("could not be loaded"), 1);
}

TEST(LevelEditor, F4WidensTheMasksForPaintingAndCutsThemBackForPlay)
{
    EditorLevel level;
    core::ObjsDataReader& reader = *level.desktop().session()->objs_data_reader();
    auto picture = std::make_shared<core::ArgbImage>(8, 6);
    auto mask = std::make_shared<core::MaskData>("mask_test_0", math::Point2f(0, 0), picture, math::Point2f(0, 0));
    mask->set_cells({9}, {3, 2}, 1, 1);  // one cell painted
    mask->register_in(reader);
    // The reader is the only link between this mask and the level, so the mask has to be in it
    // before F4 for the mode switch to widen it.
    reader.add_mask_data(mask);
    ASSERT_EQ(mask->width(), 1u);

    MessageBoxes boxes(platform::id_ok);
    ASSERT_TRUE(level.key(key_f4));
    EXPECT_EQ(mask->width(), 8u);
    EXPECT_EQ(mask->height(), 6u);
    // A stroke well away from what was painted lands in the grid.
    auto& manager = *level.game().objs_data_manager();
    // Cells are addressed within the widened 8 by 6 grid: {7, 5} is index 5 * 8 + 7 = 47, the last
    // one, which is why back() reads it.
    mask->paint_cell(manager, {7, 5}, 200, core::MaskData::raise_only);
    EXPECT_EQ(mask->cells().back(), 200);

    ASSERT_TRUE(level.key(key_f4));
    // The painted cells are (3, 2) and (7, 5), so the cut leaves 7 - 3 + 1 = 5 columns and 5 - 2 +
    // 1 = 4 rows, with the offset at the first of them.
    EXPECT_EQ(mask->width(), 5u);  // from the first painted cell to the new one
    EXPECT_EQ(mask->height(), 4u);
    EXPECT_EQ(mask->offset(), math::Point2i(3, 2));
}

TEST(LevelEditor, ControlKeysLeaveEditorModeAlone)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(key_f4));
    ASSERT_TRUE(editor.is_visible());
    // Visibility and mode are separate states: F6 hides the editor while editor_mode() stays 1.
    ASSERT_TRUE(level.key(key_f6));
    EXPECT_FALSE(editor.is_visible());
    EXPECT_EQ(level.game().editor_mode(), 1);
    ASSERT_TRUE(level.key(key_f5));
    ASSERT_TRUE(level.key(key_f7));
    EXPECT_EQ(level.game().editor_mode(), 1);
}

TEST(LevelEditor, UndoAndRedoKeysStepThroughTheEdits)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    auto& places = editor.places_doc().places();

    // Outside editor mode the editing keys do nothing.
    ASSERT_TRUE(level.key(key_f4));
    // Counted after F4, since that is when the list receives the marking's places.
    const int before = everpresent_count(places);
    MessageBoxes yes(platform::id_yes);
    editor.set_obj_everpresent_for_all(true);
    ASSERT_EQ(everpresent_count(places), static_cast<int>(places.size()));
    // One undo takes back the change to all the places, so the bulk command must record a single
    // snapshot, not one for each place.
    ASSERT_TRUE(level.key(key_z));
    EXPECT_EQ(everpresent_count(places), before);
    ASSERT_TRUE(level.key(key_x));
    EXPECT_EQ(everpresent_count(places), static_cast<int>(places.size()));
    // The record's copy of the list has to keep pace with the working list after undo and redo, or
    // the dialog would offer places that are gone.
    EXPECT_EQ(editor.callbacks().places.size(), places.size());

    // E asks first and then clears the flag of every place.
    ASSERT_TRUE(level.key(key_e));
    // Exactly one text also shows that setting the flag for all places through the direct call
    // above asked nothing.
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(everpresent_count(places), 0);
    ASSERT_TRUE(level.key(key_z));
    EXPECT_EQ(everpresent_count(places), static_cast<int>(places.size()));

    // Z past the start of the history changes nothing.
    while (editor.places_doc().can_undo())
        ASSERT_TRUE(level.key(key_z));
    const std::vector<std::uint32_t> ids = ids_of(places);
    ASSERT_TRUE(level.key(key_z));
    EXPECT_EQ(ids_of(places), ids);

    ASSERT_TRUE(level.key(key_f4));
    // Read after leaving editor mode, so that whatever F4 itself does to the history is not
    // mistaken for an effect of Z.
    const bool undo_possible = editor.places_doc().can_undo();
    ASSERT_TRUE(level.key(key_z));
    EXPECT_EQ(editor.places_doc().can_undo(), undo_possible);
}

TEST(LevelEditor, SelectPublishesThePlace)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(key_f4));
    EditorCallbacks& c = editor.callbacks();
    auto& places = editor.places_doc().places();
    logic::Place& place = places.front();
    logic::Position& position = place.positions().front();
    // The values differ from the neutral ones checked further down, so a parameter that was not
    // published would show. Set 0 feeds the plain parameters and set 1 those with a 2 in their
    // name.
    position.drawing_params(0).hue = 0.25f;
    position.drawing_params(0).scale = 2.0f;
    position.drawing_params(1).alpha = 0.5f;
    position.set_presentation_name("shown_as");
    place.set_obj_everpresent(true);
    place.obj_creation_data().score_group = 7;

    editor.select_place(places.begin());
    EXPECT_EQ(editor.selected_place(), &place);
    EXPECT_EQ(c.selected_place_id, static_cast<std::int32_t>(place.id()));
    EXPECT_EQ(c.param_x, position.point().x());
    EXPECT_EQ(c.param_y, position.point().y());
    EXPECT_EQ(c.param_hue, 0.25f);
    EXPECT_EQ(c.param_scale, 2.0f);
    EXPECT_EQ(c.param_effect2_4, 0.5f);
    EXPECT_EQ(c.param_presentation, "shown_as");
    EXPECT_EQ(c.param_everpresent, 1);
    EXPECT_EQ(c.param_creation_value, 7);
    EXPECT_EQ(c.param_shown, position.flag());

    // Nothing selected: the neutral values, the parent kept.
    c.param_parent_id = "kept";
    c.param_brush_size = 9.0f;
    // The end iterator stands for no selection.
    editor.select_place(places.end());
    EXPECT_EQ(editor.selected_place(), nullptr);
    EXPECT_EQ(c.param_shown, 1);
    EXPECT_EQ(c.param_scale, 1.0f);
    EXPECT_EQ(c.param_scale2, 1.0f);
    EXPECT_EQ(c.param_hue, 0.0f);
    EXPECT_EQ(c.param_x, 0.0f);
    EXPECT_EQ(c.param_everpresent, 0);
    EXPECT_EQ(c.param_creation_value, 0);
    EXPECT_TRUE(c.param_presentation.empty());
    EXPECT_EQ(c.level_objs_selection, -1);
    EXPECT_EQ(c.selected_place_id, -1);
    EXPECT_EQ(c.param_parent_id, "kept");
    EXPECT_EQ(c.param_brush_size, 9.0f);

    // By the id the dialog wrote; an id no place has selects nothing.
    c.selected_place_id = static_cast<std::int32_t>(places.back().id());
    editor.select_place_by_id();
    EXPECT_EQ(editor.selected_place(), &places.back());
    // Relies on no place of the demo level having this id.
    c.selected_place_id = 99999;
    editor.select_place_by_id();
    EXPECT_EQ(editor.selected_place(), nullptr);
}

TEST(LevelEditor, LeftPressGrabsTheSelectedPlaceWithinItsRadius)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    // "editor/@place_radius" 3 gives a grab radius of 6, inclusive.
    const struct {
        float dx;
        bool grabs;
    } cases[] = {{0.0f, true}, {6.0f, true}, {7.0f, false}, {20.0f, false}};
    // Each case enters and leaves editor mode again, so a handle grabbed in one case cannot carry
    // over into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        ASSERT_TRUE(level.key(key_f4));  // entering editor mode lets any handle go
        ASSERT_FALSE(editor.has_handle());
        auto& places = editor.places_doc().places();
        editor.select_place(places.begin());
        const math::Point2f at = absolute_position(level.game(), places.front().positions().front());
        const std::size_t snapshots = editor.places_doc().state_count();
        // The cast drops the fraction, which must not bring the 7 pixel case inside the radius: a
        // place at x 100.5 puts the mouse at 107, still 6.5 away.
        level.desktop().set_mouse_position({static_cast<int>(at.x() + c.dx), static_cast<int>(at.y())});
        // The snapshot is taken before it is known whether the place is hit, so the misses at 7
        // and 20 pixels add one too.
        editor.on_select_press();
        EXPECT_EQ(editor.has_handle(), c.grabs);
        EXPECT_EQ(editor.places_doc().state_count(), snapshots + 1);  // one snapshot per press
        ASSERT_TRUE(level.key(key_f4));
    }

    // Without a selection a press takes no snapshot and grabs nothing.
    ASSERT_TRUE(level.key(key_f4));
    const std::size_t snapshots = editor.places_doc().state_count();
    editor.on_select_press();
    EXPECT_FALSE(editor.has_handle());
    EXPECT_EQ(editor.places_doc().state_count(), snapshots);

    // Outside editor mode neither.
    auto& places = editor.places_doc().places();
    // A place is selected before leaving, so the refusal below comes from the mode and not from an
    // empty selection.
    editor.select_place(places.begin());
    ASSERT_TRUE(level.key(key_f4));
    editor.on_select_press();
    EXPECT_FALSE(editor.has_handle());
    EXPECT_EQ(editor.places_doc().state_count(), snapshots);
}

TEST(LevelEditor, DesktopRoutesTheLeftPressToTheEditor)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(key_f4));
    auto& places = editor.places_doc().places();
    editor.select_place(places.begin());
    const math::Point2f at = absolute_position(level.game(), places.front().positions().front());
    // The event below is given no coordinates; the desktop works from the mouse position set here,
    // right on the place.
    level.desktop().set_mouse_position({static_cast<int>(at.x()), static_cast<int>(at.y())});
    const corvel::SelectPressEvent press(nullptr);
    (void)level.desktop().handle(press);
    EXPECT_TRUE(editor.has_handle());
}

TEST(LevelEditor, FrameBindsDynamicObjectStatesToTheirPlaces)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(key_f4));
    auto& places = editor.places_doc().places();
    logic::DynObjInfo info;
    info.id = "chest";
    info.states.resize(3);
    info.states[0].place_id = static_cast<std::int32_t>(places.front().id());
    info.states[1].place_id = -1;
    info.states[2].place_id = 99999;  // no such place
    // The marking stores a copy, so the results are read from its list and not from info.
    level.game().marking().dyn_obj_infos().push_back(info);
    // Moves the place away from a state's default position, so that an update which bound nothing
    // would be noticed.
    places.front().positions().front().set_point({12.0f, 34.0f});

    kovra::testing::LogCapture log;
    editor.update(0.02f);
    const logic::DynObjInfo& bound = level.game().marking().dyn_obj_infos().back();
    EXPECT_EQ(bound.states[0].position, places.front().positions().front());
    EXPECT_EQ(bound.states[1].position, logic::DynObjStateInfo().position);
    // Only the unknown id 99999 is reported; -1 means unbound and passes silently. Counted before
    // the second update, which could report it again.
    EXPECT_EQ(log.expectations("m_places.places().empty() || place"), 1);
    // Already equal: nothing changes in the next frame.
    editor.update(0.02f);
    EXPECT_EQ(bound.states[0].position.point(), math::Point2f(12.0f, 34.0f));
}

TEST(LevelEditor, OpensTheLevelChosenInTheList)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(key_f4));
    EditorCallbacks& c = editor.callbacks();
    // A copy, so the iterators and the size used below do not depend on the live record.
    const std::vector<std::string> levels = c.levels;
    ASSERT_FALSE(levels.empty());
    const auto forest = std::find(levels.begin(), levels.end(), "forest");
    ASSERT_NE(forest, levels.end());
    EXPECT_EQ(c.levels_selection, forest - levels.begin());

    // None, the current level, and an index past the list change nothing.
    kovra::testing::LogCapture log;
    // The three indices are evaluated before the first pass, so the middle one is still the
    // current level's although the body overwrites levels_selection.
    for (const std::int32_t index : {-1, c.levels_selection, static_cast<std::int32_t>(levels.size())}) {
        SCOPED_TRACE(index);
        c.levels_selection = index;
        editor.open_selected_level();
        EXPECT_EQ(level.desktop().level_files().base_path(), LevelFiles("forest").base_path());
    }
    // Only the index equal to the list's size is reported; -1 and the current level are ignored
    // without a message.
    EXPECT_EQ(log.count("lies past its"), 1);
}

}  // namespace
}  // namespace kovra::game::gui
