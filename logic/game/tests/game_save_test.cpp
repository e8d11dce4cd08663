// A level in play written to an object stream and read back into another game.

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/bonuses/bonus_good_clicks.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/bonuses/bonus_tasks_schedule_manager.h"
#include "logic/bonuses/bonus_without_tips.h"
#include "logic/game/bad_clicks_meter.h"
#include "logic/game/mission.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/hit_map.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/persons/persons_manager.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/titles_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::TitlesLevel;

// Dereferencing inside typeid gives the object's dynamic type, not the element type of the list.
// std::type_index wraps it because std::type_info can be neither copied nor kept in a vector.
std::vector<std::type_index> types_of(const Game::Objs& objs)
{
    std::vector<std::type_index> types;
    for (const auto& obj : objs)
        types.emplace_back(typeid(*obj));
    return types;
}

TEST(GameSave, ANewLevelAddsItsBonusObjectsThenThePersonsManager)
{
    testing::LevelGame level;
    level.game.start(level.creator);
    // The level brings no objects of its own, so the whole list can be compared: the order counts,
    // and so does the absence of anything else.
    EXPECT_EQ(types_of(level.game.objects()),
              (std::vector<std::type_index>{typeid(BonusTaskManager), typeid(BonusTasksScheduleManager),
                                            typeid(BonusGoodClicks), typeid(BonusWithoutTips),
                                            typeid(PersonsManager)}));
}

// The game's record in a stream with its header, as the play screen writes it.
struct SavedGame {
    explicit SavedGame(Game& game)
    {
        io::OStream out(&buffer);
        // The header comes before the record, and start reads the two back in the same order.
        out.write_header();
        game.save(out);
        // Not an ASSERT, because a fatal check returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(out);
    }
    // Starts the other level's game from the record.
    void start(testing::LevelGame& into)
    {
        io::IStream in(&buffer);
        // Reading begins at the front of the buffer. A fatal failure here leaves only this
        // function, so the calling test would go on with a game that was not started.
        ASSERT_TRUE(in.seekg(0));
        in.read_header();
        into.game.start(into.creator, &in);
        EXPECT_TRUE(in);
    }
    // Belongs to the struct because the streams over it are short-lived: one writes in the
    // constructor, another reads in start.
    io::MemBuf buffer;
};

TEST(GameSave, ALevelComesBackWithoutItsTakenObjects)
{
    // The titles give the indexes used below: 0 is "cup", 1 is "key". The lamp is in the level but
    // not in the task.
    TitlesLevel titles({"cup", "key"}, 2);
    auto cup = titles.add("cup1", "cup");
    titles.add("key1", "key");
    titles.add("lamp1", "lamp");
    titles.level.game.take_obj(*cup);  // marked: the save drops it first
    // Set after the take, so the numbers compared below are exactly these.
    titles.level.game.set_points(120);
    titles.level.game.set_lives(2);
    (void)titles.level.game.use_tip();

    SavedGame saved(titles.level.game);
    testing::LevelGame other;
    // The loading game gets the same object data before the start, since that is when the objects
    // are read back.
    other.creator.manager = titles.level.creator.manager;
    saved.start(other);

    Game& game = other.game;
    std::vector<std::string> names;
    for (const auto& obj : game.objects())
        if (auto* material = dynamic_cast<MaterialObj*>(obj.get()))
            names.push_back(material->name.str());
    // cup1 was taken and is gone; the other two keep the order they were added in.
    EXPECT_EQ(names, (std::vector<std::string>{"key1", "lamp1"}));
    EXPECT_EQ(game.points(), 120);
    EXPECT_EQ(game.lives(), 2);
    EXPECT_EQ(game.tips_used(), 1);
    // Compared with the saved game and not with a number: the charge is whatever using the tip
    // left.
    EXPECT_EQ(game.tip_charge(), titles.level.game.tip_charge());
    EXPECT_EQ(game.play_mode(), PlayMode::by_title);
    ASSERT_TRUE(game.tasks_list());
    // The cup's object was not saved, but the list still remembers the title as taken.
    EXPECT_TRUE(game.tasks_list()->is_taken(0));
    ASSERT_TRUE(game.mission());
    // The links back to the game must lead to the one that loaded the record, not to the one that
    // wrote it.
    EXPECT_EQ(game.mission()->game(), &game);
    for (const auto& obj : game.objects())
        EXPECT_EQ(obj->game(), &game);

    // Attached again: the list crosses off what is taken in the loaded game.
    auto key = std::dynamic_pointer_cast<MaterialObj>(game.objects().front());
    // The front object is key1, as the names above show, now that the cup has gone.
    ASSERT_TRUE(key);
    game.take_obj(*key);
    EXPECT_TRUE(game.tasks_list()->is_taken(1));
    const auto ids = other.posted_ids();
    // A loaded level announces its objects just as a new one does, and once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), GameActionId::level_objs_created), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), GameActionId::obj_pointed), 0);  // no notice
    EXPECT_EQ(std::count(ids.begin(), ids.end(), GameActionId::erase_from_task), 1);  // once: attached once to the bus
}

// A dynamic object "chest" whose second state opens the separate window, in that state.
std::shared_ptr<DynamicObj> chest_in_its_window(testing::LevelGame& level)
{
    auto data = std::make_shared<DynamicObjData>();
    data->name = BasicStrDup<char>("chest");
    // The data is registered under the name before an object of that name is made, and in the loop
    // below each presentation is registered before its state refers to it.
    level.register_data(data);
    std::vector<DynObjState> states(2);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const char* presentation = i == 0 ? "closed" : "close_up";
        level.presentation(presentation);
        states[i].obj_name = BasicStrDup<char>(presentation);
        states[i].position = Position(0, 0, {10.0f * static_cast<float>(i), 5}, 4, 1);
        states[i].separate_window = i == 1;
    }
    auto chest = std::make_shared<DynamicObj>();
    chest->set_name(BasicStrDup<char>("chest"));
    chest->set_id("chest_id");
    chest->set_states(states);
    level.game.add_obj(chest);
    // The click moves the chest from state 0 to state 1, the one with the separate window. It
    // comes after add_obj because the game is what keeps track of the object shown there.
    EXPECT_TRUE(chest->on_click());
    return chest;
}

TEST(GameSave, TheWholeSceneComesBack)
{
    testing::use_default_config();  // the meter's amounts
    TitlesLevel titles({"cup"}, 1);
    Game& game = titles.level.game;
    game.set_editor_mode(2);  // first: a new mode builds the scene anew from the marking
    // The two windows differ in place and the two planes in size, so a swapped or repeated entry
    // would show in the comparison.
    game.windows() = make_windows(
        std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 100, 80), math::Rect2<int>({200, 0}, 100, 80)});
    game.planes() = make_planes(std::vector<math::Point2i>{{400, 100}, {800, 200}}, 300, 80);
    titles.add("cup1", "cup");
    chest_in_its_window(titles.level);
    game.bad_click();
    // A running update sets the cursor kind back to 0, so there must be none between here and the
    // save.
    game.set_cursor_kind(4);
    PlayParams params;
    params.play_mode = PlayMode::by_title;
    params.random_filling_percentage = 30.0f;
    params.not_everpresent_objects_percentage = 80.0f;
    params.tasks_list_title_key = "t_things";
    params.necessary_action = {"t_open_chest", "chest_id"};
    game.set_play_params(params);
    // Guards the comparison further down: with a meter at zero, a record that lost the error would
    // still look equal.
    ASSERT_GT(game.bad_clicks_meter().error(), 0.0f);

    SavedGame saved(game);
    testing::LevelGame other;
    other.creator.manager = titles.level.creator.manager;
    saved.start(other);
    const Game& back = other.game;
    EXPECT_EQ(back.editor_mode(), 2);
    EXPECT_EQ(back.windows(), game.windows());
    ASSERT_EQ(back.planes().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.planes()[i]->position(), game.planes()[i]->position());
        EXPECT_EQ(back.planes()[i]->dimensions(), game.planes()[i]->dimensions());
    }
    EXPECT_EQ(back.bad_clicks_meter().error(), game.bad_clicks_meter().error());
    EXPECT_EQ(back.cursor_kind(), 4);
    // The game holds this object weakly, so the lock also shows that something else in the loaded
    // game keeps it alive.
    const auto shown = back.dyn_obj_in_separate_window().lock();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id(), "chest_id");
    EXPECT_EQ(shown->current_state_index(), 1u);
    // It must be the very object in the loaded list. A second copy would have the same id and
    // state but would not be the one the level updates.
    EXPECT_NE(std::find(back.objects().begin(), back.objects().end(), shown), back.objects().end());
    EXPECT_EQ(back.play_params().play_mode, PlayMode::by_title);
    EXPECT_EQ(back.play_params().random_filling_percentage, 30.0f);
    EXPECT_EQ(back.play_params().not_everpresent_objects_percentage, 80.0f);
    EXPECT_EQ(back.play_params().tasks_list_title_key, "t_things");
    EXPECT_EQ(back.play_params().necessary_action, params.necessary_action);
}

TEST(GameSave, AVersionZeroRecordTakesThePlayModeFromItsTaskList)
{
    // Version 0 has no play mode after the task list and no check flag at the end.
    io::MemBuf buffer;
    {
        // The writer has a scope of its own, so it is gone before the same buffer is read.
        io::OStream out(&buffer);
        out.write_header();
        // The version byte comes first. Nothing marks the fields after it, so their order and
        // their widths must match what load reads; one field too many or too few would shift the
        // rest.
        io::write_pod<1>(out, std::uint8_t{0});
        io::write_pod<1>(out, true);
        // The play time, checked as 12.5 below.
        io::write_pod<4>(out, 12.5f);
        io::write_pod<4>(out, 0.0f);
        io::write_pod<1>(out, std::uint8_t{0});
        // The lives, with the points after them.
        io::write_pod<4>(out, std::int32_t{3});
        io::write_pod<4>(out, std::int32_t{40});
        // A null pointer is proper content here: the record can say that there is no mission.
        io::write_shared(out, std::shared_ptr<Mission>());
        io::write_pod<4>(out, std::int32_t{0});
        HitMap().save(out);
        save_windows(out, make_windows(std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 64, 48)}));
        save_planes(out, make_planes(std::vector<math::Point2i>{{64, 48}}, 64, 48));
        io::write_pod<4>(out, std::int32_t{0});
        io::write_pod<1>(out, std::uint8_t{0});
        auto list = std::make_shared<TasksListTitles>();
        list->add_title("cup");
        // Written through a pointer to the base class, while the object is a titles list; coming
        // back as that type is what yields the play mode.
        io::write_shared(out, std::shared_ptr<TasksList>(list));
        // Never started; it just lends a fresh set of play mode clicks to write.
        Game scratch;
        scratch.play_mode_clicks().save(out);
        BadClicksMeter().save(out);
        // The cursor kind, then an empty pointer for the separate window, the tip charge and the
        // tips used.
        io::write_pod<4>(out, std::int32_t{6});
        io::write_shared(out, std::shared_ptr<DynamicObj>());
        io::write_pod<4>(out, 0.5f);
        io::write_pod<4>(out, std::int32_t{2});
        PlayParams().save(out);
        ASSERT_TRUE(out);
    }
    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    Game game;
    // load works on a bare game, with no creator and no bus.
    game.load(in, false);
    EXPECT_TRUE(in);
    EXPECT_FALSE(in.can_read(1));  // read to its end, nothing more
    // No field of the record says by_title; the mode follows from the kind of task list.
    EXPECT_EQ(game.play_mode(), PlayMode::by_title);
    ASSERT_TRUE(game.tasks_list());
    EXPECT_EQ(game.play_time(), 12.5f);
    EXPECT_EQ(game.lives(), 3);
    EXPECT_EQ(game.points(), 40);
    EXPECT_EQ(game.windows().size(), 1u);
    EXPECT_EQ(game.cursor_kind(), 6);
    EXPECT_EQ(game.tip_charge(), 0.5f);
    EXPECT_EQ(game.tips_used(), 2);
}

TEST(GameSave, AVersionOneRecordHasNoCheckFlag)
{
    TitlesLevel titles({"cup"}, 1);
    titles.add("cup1", "cup");
    SavedGame saved(titles.level.game);
    // Built with an explicit length, because the record may contain zero bytes that would cut a
    // plain C string short.
    std::string bytes(saved.buffer.data(), saved.buffer.size());
    // After the header the record starts with its version; the check flag is its last byte.
    io::IStream probe(&saved.buffer);
    ASSERT_TRUE(probe.seekg(0));
    // The header is read just to learn where it ends; that is the place of the version byte.
    probe.read_header();
    const auto record_start = static_cast<std::size_t>(probe.tellg());
    // Two edits make a version 1 record of the current one: the version byte is overwritten and
    // the trailing flag is cut off.
    bytes[record_start] = 1;
    bytes.pop_back();

    io::MemBuf patched;
    patched.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io::IStream in(&patched);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    Game game;
    game.load(in, false);
    // Had load still looked for the flag, it would have run past the end and the stream would have
    // failed.
    EXPECT_TRUE(in);
    EXPECT_EQ(game.play_mode(), PlayMode::by_title);
    EXPECT_EQ(game.objects().size(), 1u);
    EXPECT_EQ(game.objects().front()->game(), nullptr);  // a copy to read from: nothing attached
}

}  // namespace
}  // namespace kovra::game::logic
