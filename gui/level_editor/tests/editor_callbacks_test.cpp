// The lists the level editor publishes for its dialog (their entries, order and selections), the
// refresh when the object data changes, the paste of a copied drawing block, and the record's
// free helpers.

#include "gui/level_editor/editor_callbacks.h"

#include "base/testing/log_capture.h"
#include "core/session/session.h"
#include "gui/level_editor/drawing_params_clipboard.h"
#include "gui/level_editor/tests/editor_test_support.h"
#include "logic/geometry/position_drawing_params.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/static_obj_data.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kovra::game::gui {
namespace {

using editor_test::EditorLevel;

// F4 brings up the editor and fills its lists, so tests prepare their data before sending it. V
// pastes the copied block.
constexpr std::uint32_t editor_key_f4 = platform::vk_f4, editor_key_v = platform::letter_key('V');

// The kind is settled by the class created, which is what the object list later filters on.
std::shared_ptr<logic::ObjData> obj_of_kind(bool dynamic, const std::string& group, const std::string& name)
{
    std::shared_ptr<logic::ObjData> obj;
    if (dynamic)
        obj = std::make_shared<logic::DynamicObjData>();
    else
        obj = std::make_shared<logic::StaticObjData>();
    obj->group = group;
    obj->name = BasicStrDup<char>(name);
    return obj;
}

void register_obj(logic::Game& game, const std::shared_ptr<logic::ObjData>& obj)
{
    // Keyed by name, so registering a second object under the same name replaces the first.
    game.objs_data_manager()->data()->objs[obj->name] = obj;
}

// Checks the order by group and then name, the missing dynamic object, the position of the empty
// entry and the selection by name.
TEST(EditorLists, LevelObjectsByGroupThenNameWithoutDynamicObjects)
{
    EditorLevel level;
    // The objects are registered in the wrong order on purpose, so a list that kept insertion
    // order would fail.
    register_obj(level.game(), obj_of_kind(false, "Z", "z_last"));
    register_obj(level.game(), obj_of_kind(false, "0", "b_digit_group"));
    register_obj(level.game(), obj_of_kind(false, "0", "a_digit_group"));
    // Shares group 0 with two listed objects, so nothing but its kind can keep it out.
    register_obj(level.game(), obj_of_kind(true, "0", "a_dynamic"));
    ASSERT_TRUE(level.key(editor_key_f4));
    const auto& list = level.editor().callbacks().level_objs;
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.group != b.group ? a.group < b.group : a.name < b.name;
    }));
    // Gives the index of the name, or the size of the list when it is absent, which the next check
    // relies on.
    const auto at = [&list](const std::string& name) {
        return std::find_if(list.begin(), list.end(), [&name](const auto& e) { return e.name == name; }) - list.begin();
    };
    EXPECT_EQ(at("a_dynamic"), static_cast<std::ptrdiff_t>(list.size()));
    // "<" sorts after digits and before capital letters.
    EXPECT_LT(at("b_digit_group"), at(editor_empty_entry));
    EXPECT_LT(at(editor_empty_entry), at("z_last"));
    // Direct neighbours, with nothing between them. By name a_dynamic would sort exactly there, so
    // this also shows that it was left out.
    EXPECT_EQ(at("a_digit_group") + 1, at("b_digit_group"));

    EditorInterface& editor = level.editor();
    editor.select_level_obj("z_last");
    EXPECT_EQ(editor.callbacks().level_objs_selection, at("z_last"));
    editor.select_level_obj("not_an_object");
    // An unknown name clears the selection instead of keeping the earlier one.
    EXPECT_EQ(editor.callbacks().level_objs_selection, -1);
}

// Checks the remaining lists, each against data that was put in place before the editor opened.
TEST(EditorLists, ShadowsDynamicObjectsPlacesAndDialogScenes)
{
    EditorLevel level;
    // A dialog scene beside the levels is listed by its name without the extension.
    const std::filesystem::path dialogs = std::filesystem::path("data/logic/levels/dialogs");
    std::filesystem::create_directories(dialogs);
    std::ofstream(dialogs / "intro.xml") << "<root/>";
    // Added with b before a, so the expected list proves both the sorting and that each state
    // count stays with its own object.
    logic::DynObjInfo b, a;
    b.id = "b_chest";
    b.states.resize(2);
    a.id = "a_door";
    a.states.resize(3);
    level.game().marking().dyn_obj_infos().push_back(b);
    level.game().marking().dyn_obj_infos().push_back(a);
    ASSERT_TRUE(level.key(editor_key_f4));
    const EditorCallbacks& c = level.editor().callbacks();

    ASSERT_FALSE(c.shadows.empty());
    EXPECT_EQ(c.shadows.front(), editor_empty_entry);
    // Starts after the first entry, because the empty entry is held at the front whatever its text
    // would sort to.
    EXPECT_TRUE(std::is_sorted(c.shadows.begin() + 1, c.shadows.end()));
    EXPECT_EQ(c.shadows_selection, -1);

    EXPECT_EQ(c.dyn_objs, (std::vector<EditorCallbacks::DynObjEntry>{{"a_door", 3}, {"b_chest", 2}}));
    EXPECT_TRUE(c.selected_dyn_obj.empty());

    const auto& places = level.editor().places_doc().places();
    ASSERT_EQ(c.places.size(), places.size());
    EXPECT_EQ(c.places.front().id, static_cast<std::int32_t>(places.front().id()));
    EXPECT_EQ(c.places.front().obj_name, places.front().obj_name().str());

    // The path is cut to what follows the levels folder and loses its extension:
    // data/logic/levels/dialogs/intro.xml becomes /dialogs/intro.
    EXPECT_NE(std::find(c.levels.begin(), c.levels.end(), "/dialogs/intro"), c.levels.end());
    EXPECT_TRUE(std::is_sorted(c.presentations.begin(), c.presentations.end()));
    EXPECT_TRUE(std::is_sorted(c.files_presentations.begin(), c.files_presentations.end()));
    EXPECT_FALSE(c.files_objs.empty());
    // Removed so that the scene does not show up in the lists of later tests.
    std::filesystem::remove_all(dialogs);
}

// Three frames are run: one with nothing changed, one after an object was added, and one more that
// must stay quiet.
TEST(EditorLists, TheFrameRefreshesWhatTheObjectDataChanged)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(editor_key_f4));
    int applied = 0;
    // Hooked up after the editor has opened, so the first filling of the lists is not counted.
    editor.callbacks().editor_apply_params = [&applied] { ++applied; };
    editor.update(0.02f);
    EXPECT_EQ(applied, 0);  // nothing changed since the lists were built

    core::ObjsDataReader* reader = level.desktop().session()->objs_data_reader();
    ASSERT_NE(reader, nullptr);
    reader->add_level_obj_data(obj_of_kind(false, "new", "added_by_the_editor"));
    editor.update(0.02f);
    // The change is picked up by the frame, not by the add call. At least one refresh is wanted;
    // the exact number is left open.
    EXPECT_GE(applied, 1);
    const auto& list = editor.callbacks().level_objs;
    EXPECT_NE(std::find_if(list.begin(), list.end(), [](const auto& e) { return e.name == "added_by_the_editor"; }),
              list.end());
    const int after = applied;
    editor.update(0.02f);
    // The change counts as handled after one frame; otherwise the dialog would be refreshed on
    // every frame.
    EXPECT_EQ(applied, after);
}

// Presses the paste key first without a selection and then with one, using the same clipboard
// block.
TEST(EditorLists, PasteCopiesTheClipboardOverTheSelectedPlace)
{
    EditorLevel level;
    EditorInterface& editor = level.editor();
    ASSERT_TRUE(level.key(editor_key_f4));
    auto copied = std::make_shared<logic::PositionDrawingParams>();
    copied->hue = 0.75f;
    copied->angle = 0.5f;
    drawing_params_clipboard() = copied;
    auto& places = editor.places_doc().places();

    // Nothing selected: a snapshot, nothing else.
    const auto before = places.front().positions().front().drawing_params(0);
    const std::size_t snapshots = editor.places_doc().state_count();
    ASSERT_TRUE(level.key(editor_key_v));
    // The snapshot is taken even though nothing is pasted, so the count rises by exactly one.
    EXPECT_EQ(editor.places_doc().state_count(), snapshots + 1);
    EXPECT_EQ(places.front().positions().front().drawing_params(0), before);

    editor.select_place(places.begin());
    ASSERT_TRUE(level.key(editor_key_v));
    // Compares the whole block, so fields left at their defaults in the copy must also overwrite
    // the place's values.
    EXPECT_EQ(places.front().positions().front().drawing_params(0), *copied);
    EXPECT_EQ(editor.callbacks().param_hue, 0.75f);  // published again
    // The clipboard is shared beyond this editor, so it is emptied for the tests that follow.
    drawing_params_clipboard().reset();
}

TEST(EditorRecord, FreeHelpersAndRangeChecks)
{
    EXPECT_EQ(to_pooled_text("abc").str(), "abc");
    EXPECT_TRUE(to_pooled_text("").empty());
    EditorCallbacks::DefaultEntries record;
    append_default_entry(record);
    append_default_entry(record);
    ASSERT_EQ(record.entries.size(), 2u);
    // The second append starts from the same defaults and not from the entry before it.
    EXPECT_EQ(record.entries[1], (EditorCallbacks::DefaultEntry{{0, 0, -1, 0, 0, -1}}));

    const std::vector<std::string> list{"a", "b"};
    kovra::testing::LogCapture log;
    const struct {
        // With two entries, 1 is the last valid index and 2 the first past the end. The largest
        // 32-bit value probes the range check at its limit.
        std::int32_t index;
        const char* expect;
    } cases[] = {{-1, nullptr}, {0, "a"}, {1, "b"}, {2, nullptr}, {0x7FFFFFFF, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::string* entry = selected_entry(list, c.index, "test list");
        // A null entry turns into an empty string here, so a wrong result fails the comparison
        // instead of being dereferenced.
        if (c.expect)
            EXPECT_EQ(entry ? *entry : "", c.expect);
        else
            EXPECT_EQ(entry, nullptr);
    }
    // Of the five indices only 2 and 0x7FFFFFFF are reported.
    EXPECT_EQ(log.count("lies past its"), 2);  // the negative index is no selection, not an error
}

}  // namespace
}  // namespace kovra::game::gui
