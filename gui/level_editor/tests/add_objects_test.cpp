// The level editor's commands that bring objects into the demo level and change the object side
// of places, driven through the callbacks record as the dialog drives them.

#include "gui/level_editor/tests/editor_fixture.h"

#include "base/testing/log_capture.h"
#include "core/session/session.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"

#include <fstream>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using editor_testing::Art;
using editor_testing::EditorFixture;
using editor_testing::ScriptedBoxes;

// Serves twice: as the prefix of the new objects' names and as the folder of their pictures below
// the objects directory.
const std::string kForest = "data/logic/levels/forest";

// Two places on plane 0, the higher at level 7, and one far higher on plane 1.
EditorInterface::Places three_places()
{
    EditorInterface::Places list;
    list.emplace_back(100, logic::Position(0, 0, {10.0f, 10.0f}, 3, 1));
    list.emplace_back(101, logic::Position(0, 0, {500.0f, 300.0f}, 7, 1));
    // Level 50 is a trap: a new object on plane 0 must get 7 + 1 = 8, and would get 51 if the
    // other plane were counted.
    list.emplace_back(102, logic::Position(0, 1, {40.0f, 40.0f}, 50, 1));
    return list;
}

// Enters the editor with the three places before each test body, so counts start from 3 and the
// first added place has index 3.
class AddObjects : public EditorFixture {
protected:
    AddObjects()
    {
        const EditorInterface::Places marking = three_places();
        enter(&marking);
    }
    // Dereferences without a check, so it needs a running session that has a reader.
    [[nodiscard]] core::ObjsDataReader& reader() { return *play.session().objs_data_reader(); }
};

// Adds three pictures in one command and follows them through the places, the object data, the
// files on disk, the published record and undo.
TEST_F(AddObjects, EachNewObjectStandsAboveEverythingOnItsPlaneWithTheNextIds)
{
    // Read before the command, which moves the counter on.
    const std::uint32_t first_id = game().marking().next_place_id();
    const std::string cup = paint("cup.png", {});
    // The last four numbers are the first and last painted pixel, both included. The width is 339
    // - 300 + 1 = 40 and the height 429 - 400 + 1 = 30, and the place stands at (300, 400).
    const std::string bowl = paint("bowl.png", {1024, 768, 300, 400, 339, 429});
    const std::string bowl_shadow = paint("bowl_shadow.png", {1024, 768, 290, 420, 349, 439});
    // The answer is there only in case a question comes; the check after the command demands that
    // none was asked.
    ScriptedBoxes boxes({platform::id_no});
    record().add_objs_from_images({cup, bowl, bowl_shadow});

    EXPECT_TRUE(boxes.asked.empty());
    // Three pictures make only two new places, 3 + 2 = 5, because bowl_shadow becomes the shadow
    // of the bowl and not an object.
    ASSERT_EQ(places().size(), 5u);
    // The cup goes one above the old top, 7 + 1 = 8. The bowl then counts the cup as well and gets
    // 9.
    const struct {
        std::uint32_t id;
        const char* obj;
        math::Point2f point;
        std::uint32_t level;
        math::Point2f size;
        const char* shadow;
    } expected[] = {
        {first_id, "cup", {100.0f, 200.0f}, 8, {50.0f, 20.0f}, ""},
        {first_id + 1, "bowl", {300.0f, 400.0f}, 9, {40.0f, 30.0f}, "../data/logic/levels/forest/bowl_shadow"},
    };
    // New places are appended, so they follow the three from the fixture in the order of the
    // pictures.
    auto added = std::next(places().begin(), 3);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.obj);
        const logic::Place& place = *added++;
        EXPECT_EQ(place.id(), e.id);
        EXPECT_EQ(place.obj_name().str(), kForest + "/" + e.obj);
        EXPECT_TRUE(place.parent_id().empty());
        ASSERT_EQ(place.positions().size(), 1u);
        const logic::Position& position = place.positions()[0];
        EXPECT_EQ(position.window(), 0u);
        EXPECT_EQ(position.plane(), 0);
        EXPECT_EQ(position.point(), e.point);
        EXPECT_EQ(position.level(), e.level);
        EXPECT_EQ(position.flag(), 1);
        EXPECT_EQ(position.drawing_params(0).size, e.size);
        EXPECT_EQ(position.drawing_params(0).pivot, math::Point2f(0.0f, 0.0f));
        EXPECT_EQ(place.obj_creation_data().shadow_name.str(), e.shadow);
        // The data joined the level's object data, the pictures the objects folder.
        EXPECT_TRUE(reader().obj_data(place.obj_name()));
        EXPECT_TRUE(reader().presentation_data(place.obj_name()));
        EXPECT_TRUE(fs::exists(dir / "objects" / (kForest + "/" + e.obj + ".png")));
    }
    const logic::Place& bowl_place = places().back();
    // The shift runs from the bowl's corner to the shadow's: 290 - 300 = -10 and 420 - 400 = 20.
    EXPECT_EQ(bowl_place.obj_creation_data().shadow_shift, math::Vector2f(-10.0f, 20.0f));
    // Block 1 carries the shadow's size, as block 0 carries the object's: 349 - 290 + 1 = 60 by
    // 439 - 420 + 1 = 20.
    EXPECT_EQ(bowl_place.positions()[0].drawing_params(1).size, math::Point2f(60.0f, 20.0f));
    EXPECT_TRUE(fs::exists(dir / "objects" / (kForest + "/bowl_shadow.png")));
    // Up by two and not three, as the shadow picture takes no place id.
    EXPECT_EQ(game().marking().next_place_id(), first_id + 2);
    EXPECT_EQ(record().places.size(), 5u);
    EXPECT_EQ(record().places.back().id, static_cast<std::int32_t>(first_id + 1));
    EXPECT_EQ(editor->first_selected_place(), nullptr);  // nothing is selected by adding

    // The whole command is one step back.
    ASSERT_TRUE(editor->places_doc().can_undo());
    editor->undo();
    EXPECT_EQ(places(), three_places());
}

// With the setting on, both the object name and the folder shrink from data/logic/levels/forest to
// forest.
TEST_F(AddObjects, TheLevelPathCanBeCutToTheLevelsName)
{
    // Set and loaded before the command runs, so that the command sees the new value.
    corvel::application_config().set("editor/@cut_level_path_for_add_objects_images", std::string("1"));
    (void)corvel::application_config().load_values();
    record().add_objs_from_images({paint("cup.png", {})});
    ASSERT_EQ(places().size(), 4u);
    EXPECT_EQ(places().back().obj_name().str(), "forest/cup");
    EXPECT_TRUE(fs::exists(dir / "objects" / "forest" / "cup.png"));
}

// Runs the same command twice with different answers. The files the first run leaves behind shape
// the questions of the second.
TEST_F(AddObjects, AfterARefusedPictureTheDeveloperDecidesWhetherToAdd)
{
    const std::string cup = paint("cup.png", {});
    const std::string bowl = paint("bowl.png", {});
    const fs::path old_cup = dir / "objects" / (kForest + "/cup.png");
    fs::create_directories(old_cup.parent_path());
    // Three bytes of text stand in for the earlier picture. A size still equal to 3 later proves
    // that the file was not overwritten.
    std::ofstream(old_cup) << "old";
    const std::string overwrite = "Подтверждение: Перезаписать файл: " + (dir / "objects").string() + "/" + kForest +
                                  "/cup.png?";
    const std::string add_anyway = "Подтверждение: Не все файлы объектов были сохранены.\nДобавить объекты?";
    {
        kovra::testing::LogCapture log;
        // The first No keeps the old cup file, the second declines to add the objects.
        ScriptedBoxes boxes({platform::id_no, platform::id_no});
        record().add_objs_from_images({cup, bowl});
        EXPECT_EQ(boxes.asked, (std::vector<std::string>{overwrite, add_anyway}));
        EXPECT_EQ(log.expectations("save_files() выполнилось неуспешно"), 1);
        // Declining drops the whole command, so the bowl gets no place either, although its own
        // file was saved.
        EXPECT_EQ(places().size(), 3u);
        EXPECT_FALSE(reader().obj_data(BasicStrDup<char>(kForest + "/bowl")));
        EXPECT_TRUE(fs::exists(dir / "objects" / (kForest + "/bowl.png")));  // written before the question
        EXPECT_EQ(fs::file_size(old_cup), 3u);
    }
    {
        // The script has two answers for three questions: No for the cup and Yes for the bowl. The
        // five places expected below need the last question, about adding, to come out as Yes too.
        ScriptedBoxes boxes({platform::id_no, platform::id_yes});
        record().add_objs_from_images({cup, bowl});
        EXPECT_EQ(boxes.asked.size(), 3u);  // the cup, the bowl now there too, then adding
        EXPECT_EQ(places().size(), 5u);
        // The cup gets its place even though its file was refused, and the old picture stays as it
        // was.
        EXPECT_EQ(fs::file_size(old_cup), 3u);
    }
}

// Tries a selection without an a3d file, which must change nothing, and then one with it.
TEST_F(AddObjects, AnAnimationNeedsItsA3dFile)
{
    const fs::path art = dir / "art";
    fs::create_directories(art);
    // Each file holds just its own name as text, so the command has to succeed without a readable
    // animation or picture.
    for (const char* file : {"mill.a3d", "mill.png", "notes.txt"})
        std::ofstream(art / file) << file;
    {
        kovra::testing::LogCapture log;
        record().add_obj_from_animation_3d({(art / "mill.png").string(), (art / "notes.txt").string()});
        EXPECT_EQ(log.expectations("Ошибка\nСреди выбранных файлов нет ни одного с расширением a3d"), 1);
        EXPECT_EQ(places().size(), 3u);
    }
    // The a3d file comes second here, so it must be found wherever it stands in the selection.
    record().add_obj_from_animation_3d({(art / "mill.png").string(), (art / "mill.a3d").string()});
    ASSERT_EQ(places().size(), 4u);
    const logic::Place& mill = places().back();
    // An animation gets a folder of its own, named after the file, since it consists of several
    // files that belong together.
    EXPECT_EQ(mill.obj_name().str(), kForest + "/Animations3D/mill");
    EXPECT_EQ(mill.positions()[0].point(), math::Point2f(0.0f, 0.0f));
    // One above the highest level on plane 0, 7 + 1, by the same rule as for pictures.
    EXPECT_EQ(mill.positions()[0].level(), 8u);
    const auto presentation = reader().presentation_data(mill.obj_name());
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->out_type, logic::out_animation_3d);
    // The picture chosen along with the a3d file is copied next to it.
    for (const char* file : {"mill.a3d", "mill.png"})
        EXPECT_TRUE(fs::exists(dir / "objects" / (kForest + "/Animations3D/mill/" + file))) << file;
}

// Runs the object and the shadow command on place 101 with valid, missing, too large and clearing
// choices.
TEST_F(AddObjects, TheSelectedPlaceTakesTheChosenObjectOrShadow)
{
    record().add_objs_from_images({paint("cup.png", {})});  // an object with a picture of 50 x 20
    const std::string cup = kForest + "/cup";
    // The cases build on each other: the second and third expect the object and shadow set by the
    // first, so their order matters.
    const struct {
        const char* name;
        std::int32_t objs_selection;
        std::int32_t shadows_selection;
        std::string obj;
        std::string shadow;
        int past_end_reports;
    } cases[] = {
        {"the named object and shadow", 1, 1, cup, "p_stone", 0},
        {"no choice changes nothing", -1, -1, cup, "p_stone", 0},
        {"an index past the list is refused", 2, 7, cup, "p_stone", 2},
        {"the empty entries clear both", 0, 0, "", "", 0},
    };
    select(101);
    ASSERT_NE(editor->selected_place(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kovra::testing::LogCapture log;
        // A copy, not a reference, because the commands change this block in place.
        const logic::PositionDrawingParams before = place_with_id(101)->positions()[0].drawing_params(0);
        // Filled afresh for each case so that the indices keep a known meaning: 0 is the empty
        // entry, 1 the cup or the stone shadow, and 2 is already past the end.
        record().level_objs = {{"<empty>", "<empty>"}, {kForest, cup}};
        record().shadows = {"<empty>", "p_stone"};
        record().level_objs_selection = c.objs_selection;
        record().shadows_selection = c.shadows_selection;
        record().set_selected_place_obj();
        record().set_selected_place_shadow();
        const logic::Place& place = *place_with_id(101);
        EXPECT_EQ(place.obj_name().str(), c.obj);
        EXPECT_EQ(place.obj_creation_data().shadow_name.str(), c.shadow);
        // In the refused case both indices, 2 and 7, exceed lists of two entries, so each of the
        // two commands reports once.
        EXPECT_EQ(log.count("past"), c.past_end_reports);
        const logic::PositionDrawingParams& block = place.positions()[0].drawing_params(0);
        // Only the case that picks the cup may change the block. Clearing the object leaves size
        // and anchor as they were.
        if (c.objs_selection == 1) {  // the block takes the object's picture size and anchor
            EXPECT_EQ(block.size, math::Point2f(50.0f, 20.0f));
            EXPECT_EQ(block.pivot, math::Point2f(0.0f, 0.0f));
        } else {
            EXPECT_EQ(block, before);
        }
    }
    // Each command is a step of its own.
    editor->undo();
    // The last case cleared the object first and the shadow second. The first undo therefore
    // brings back the shadow and this one the object.
    editor->undo();
    EXPECT_EQ(place_with_id(101)->obj_name().str(), cup);
    EXPECT_EQ(place_with_id(101)->obj_creation_data().shadow_name.str(), "p_stone");
}

// Covers the command without a selection and with one; in both cases a single undo gives back the
// starting list.
TEST_F(AddObjects, DeletingTheSelectedPlace)
{
    // Nothing selected: a snapshot and nothing else, so undo gives the same list.
    record().delete_selected_place();
    EXPECT_EQ(places(), three_places());
    ASSERT_TRUE(editor->places_doc().can_undo());
    editor->undo();
    EXPECT_EQ(places(), three_places());

    select(101);
    const int applied_before = applied;
    record().delete_selected_place();
    ASSERT_EQ(places().size(), 2u);
    EXPECT_EQ(place_with_id(101), nullptr);
    EXPECT_EQ(editor->selected_place(), nullptr);
    // -1 is how the record tells the dialog that no place is selected.
    EXPECT_EQ(record().selected_place_id, -1);
    EXPECT_EQ(record().places.size(), 2u);
    // Asks only that the count has grown, since the number of refreshes for one command is not
    // fixed here.
    EXPECT_GT(applied, applied_before);
    editor->undo();
    EXPECT_EQ(places(), three_places());
}

// Object and presentation names are looked up separately: apple is found only as an object and
// p_apple only as a presentation.
TEST_F(AddObjects, TheDialogReadsObjectDataAndAddsStates)
{
    EXPECT_TRUE(record().obj_data("apple"));
    EXPECT_FALSE(record().obj_data("no such object"));
    EXPECT_TRUE(record().presentation_data("p_apple"));
    EXPECT_FALSE(record().presentation_data("apple"));

    auto data = std::make_shared<logic::ObjData>(logic::ObjData::static_kind);
    data->states.resize(2);
    // The name in state 0 makes a copied state visible: the third one must come out blank, not as
    // a duplicate of an earlier one.
    data->states[0].presentation_name = BasicStrDup<char>(std::string("p_apple"));
    record().add_obj_state(data);
    ASSERT_EQ(data->states.size(), 3u);
    EXPECT_TRUE(data->states[2].presentation_name.empty());
    EXPECT_TRUE(data->states[2].reactions.empty());
}

// Each slot is converted to bool, which is true only when a function is bound to it. The dialog's
// own slot is checked for the opposite at the end.
TEST_F(AddObjects, EverySlotButTheDialogsOwnIsBound)
{
    const EditorCallbacks& c = record();
    const bool bound[] = {
        bool(c.open_selected_level), bool(c.set_mode_places), bool(c.set_mode_texture), bool(c.set_mode_mask_paint),
        bool(c.set_mode_mask_create), bool(c.set_mode_by_image), bool(c.noop), bool(c.next_plane),
        bool(c.previous_plane), bool(c.reload_objs_data), bool(c.save_level_data), bool(c.add_objs_from_images),
        bool(c.add_obj_from_animation_3d), bool(c.select_place_by_id), bool(c.set_show_all_places),
        bool(c.get_show_all_places), bool(c.set_selected_place_obj), bool(c.apply_parent), bool(c.apply_position),
        bool(c.apply_presentation), bool(c.apply_shown), bool(c.apply_creation_flag), bool(c.apply_place_flag),
        bool(c.apply_everpresent), bool(c.apply_creation_value), bool(c.raise_selected_place),
        bool(c.lower_selected_place), bool(c.delete_selected_place), bool(c.apply_effect_flag_1),
        bool(c.apply_effect_flag_2), bool(c.apply_color_on), bool(c.apply_effect_0), bool(c.apply_effect_1),
        bool(c.apply_effect_2), bool(c.apply_hue), bool(c.apply_effect_4), bool(c.apply_angle), bool(c.apply_scale),
        bool(c.apply_effect2_4), bool(c.apply_angle2), bool(c.apply_scale2), bool(c.set_selected_place_shadow),
        bool(c.raise_selected_state), bool(c.lower_selected_state), bool(c.obj_data), bool(c.presentation_data),
        bool(c.to_pooled_text), bool(c.add_obj_state), bool(c.append_default_entry), bool(c.set_action_kind),
        bool(c.save_objs_data), bool(c.save_objs_data_2)};
    // Pins the length of the table, so adding or dropping an entry above does not compile until
    // this count is changed too.
    static_assert(std::size(bound) == 52);
    for (std::size_t slot = 0; slot < std::size(bound); ++slot)
        EXPECT_TRUE(bound[slot]) << "slot " << slot;

    // An editor that was never entered shows the record as the dialog first meets it: its own slot
    // unbound and both selections at -1.
    EditorInterface fresh(&play.desktop());
    EditorCallbacks* published = fresh.init_callbacks();
    // The published pointer leads to the editor's own member, so it is good only as long as that
    // editor lives.
    EXPECT_EQ(published, &fresh.callbacks());
    EXPECT_FALSE(published->editor_apply_params);
    EXPECT_EQ(published->level_objs_selection, -1);
    EXPECT_EQ(published->selected_place_id, -1);
}

}  // namespace
}  // namespace kovra::game::gui
