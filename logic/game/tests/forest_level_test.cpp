// The demo level "forest" played headless from its files in data/: the description, the
// marking (written from its text), the level's and the common object files read by the
// session's object data reader. A level start in every play mode, objects found by clicks at
// their places, a bad click, a hint, a save after the first find read into a fresh game, and the
// level completed; one seed always chooses the same objects.

#include "logic/game/game.h"

#include "base/config/config_store.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/mission.h"
#include "logic/geometry/shape.h"
#include "logic/level/level_marking.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/level_files.h"
#include "logic/testing/level_load_fixture.h"
#include "logic/testing/marking_text.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kovra::game::logic {
namespace {

namespace fs = std::filesystem;

// The repository's data folder (this file is logic/game/tests/ below the repository).
const fs::path kDataFolder = fs::path(KOVRA_SOURCE_DIR) / "data";
const char* const kLevel = "data/logic/levels/forest";
// The hut at half size in two windows, for the search for differences, with the forest's objects.
const char* const kDifferencesLevel = "data/logic/levels/forest_differences";
constexpr float kImageSide = 40.0f;  // every image of the level, anchored at its top-left corner

// Where an object stands on the screen: its point moved by its window and plane, as large as
// every image of the level.
class ImageBox final : public Shape {
public:
    ImageBox(const Game& game, const MaterialObj& obj) : m_game(game), m_obj(obj) {}
    bool is_ready() const override { return true; }
    math::Rect2f bounding_box() const override { return box(); }
    math::Rect2f visible_box() const override { return box(); }
    bool contains(math::Point2f p) const override { return box().contains(p); }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override {}

    math::Rect2f box() const
    {
        math::Point2f corner = m_obj.position.point();
        if (m_obj.position.window() < m_game.windows().size())
            corner = m_game.windows()[m_obj.position.window()].to_global(corner);
        if (const Plane* plane = plane_by_index(m_game.planes(), static_cast<std::uint32_t>(m_obj.position.plane())))
            corner = {corner.x() + plane->position().x(), corner.y() + plane->position().y()};
        return math::Rect2f(corner, kImageSide, kImageSide);
    }

private:
    const Game& m_game;
    const MaterialObj& m_obj;
};

// A game of the level with its creator: the session's bus and reader, the cursor set by the
// test, each object the shape of its image.
struct Play {
    Play(core::Session& session, GamePacketSender& bus, const char* level) : creator(bus, *session.objs_data_reader())
    {
        creator.path = level;
        creator.obj_shape = [this](const MaterialObj& obj) { return std::make_shared<ImageBox>(game, obj); };
    }
    Game game;
    testing::LoadingCreator creator;
};

using Placement = std::tuple<std::string, std::uint32_t, float, float>;  // name, window, x, y

std::vector<std::shared_ptr<MaterialObj>> material_objs(const Game& game)
{
    std::vector<std::shared_ptr<MaterialObj>> objs;
    for (const auto& obj : game.objects())
        if (auto material = std::dynamic_pointer_cast<MaterialObj>(obj))
            objs.push_back(material);
    return objs;
}

std::vector<Placement> placements(const Game& game)
{
    std::vector<Placement> result;
    for (const auto& obj : material_objs(game))
        result.emplace_back(obj->name.str(), obj->position.window(), obj->position.point().x(),
                            obj->position.point().y());
    return result;
}

int count(const std::vector<GameActionId>& ids, GameActionId id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

class ForestLevel : public ::testing::Test {
protected:
    ForestLevel()
    {
        fs::create_directories(dir / "data");
        fs::copy(kDataFolder / "logic", dir / "data" / "logic", fs::copy_options::recursive);
        for (const char* level : {kLevel, kDifferencesLevel})
            testing::write_marking_from_text(std::string(level) + "_marking.txt", std::string(level) + ".dat");
        configure("");
        auto actions = std::make_unique<SessionGameActions>();
        bus = &actions->sender();
        session = std::make_unique<core::SingleSession>(profiles, (dir / "home").string() + "/", std::move(actions),
                                                        std::make_shared<core::ObjsDataReader>());
        answer_sender_requests(*bus);
        // As the application and the play screen do: the common objects at start-up, the
        // level's own files before the level starts.
        reader().read_common_objs(true);
        reader().read_objs_files(LevelMarking::level_data_files(kLevel));
    }
    ~ForestLevel() override { configure(""); }

    static void configure(const std::string& play_mode) { testing::configure_level_play(play_mode); }
    core::ObjsDataReader& reader() { return *session->objs_data_reader(); }

    // A game of the level (the search for differences: its own level) started in the mode, with
    // the random generator seeded.
    std::unique_ptr<Play> start(const std::string& play_mode, std::uint32_t seed)
    {
        configure(play_mode);
        auto play = std::make_unique<Play>(*session, *bus,
                                           play_mode == "search_differences" ? kDifferencesLevel : kLevel);
        platform::srand(seed);
        play->game.start(play->creator);
        return play;
    }

    // Points at the middle of the object and clicks, the hit map rebuilt first as every frame does.
    static void click_on(Play& play, const MaterialObj& obj)
    {
        const math::Rect2f box = ImageBox(play.game, obj).box();
        click_at(play, box.center());
    }
    static void click_at(Play& play, math::Point2f point)
    {
        play.game.update(0.0f);
        play.game.click(point);
    }
    static BasicStrDup<char> title_key_of(Play& play, MaterialObj& obj)
    {
        const auto presentation = play.game.objs_data_manager()->presentation_data(obj.presentation_curr_name());
        return presentation ? presentation->title_key : BasicStrDup<char>();
    }
    static std::vector<std::shared_ptr<MaterialObj>> wanted(Play& play)
    {
        std::vector<std::shared_ptr<MaterialObj>> objs;
        for (const auto& obj : material_objs(play.game))
            if (play.game.tasks_list()->is_takeable(*obj))
                objs.push_back(obj);
        return objs;
    }

    const platform::testing::TempDir dir;
    const testing::CurrentDir in_dir{dir.path()};
    core::Profiles profiles;
    GamePacketSender* bus = nullptr;
    std::unique_ptr<core::SingleSession> session;
};

TEST_F(ForestLevel, ItsFilesGiveTheObjectData)
{
    const ObjsDataManager manager(reader().data());
    for (const char* name : {"candle", "apple", "pear", "plum", "cup_red", "cup_blue", "bowl_big", "bowl_small",
                             "feather", "stone", "scissors", "hut_room", "lamp", "lantern", "clock", "rain"})
        EXPECT_TRUE(manager.obj_data_exists(BasicStrDup<char>(std::string(name)))) << name;
    EXPECT_TRUE(manager.shadow_exists(BasicStrDup<char>(std::string("p_stone"))));
    EXPECT_EQ(reader().level_obj_names().size(), 34u);  // 27 hidden things and 7 of scenery
    EXPECT_TRUE(manager.light_source_presentation_data(BasicStrDup<char>(std::string("ls_lamp"))));
}

TEST_F(ForestLevel, TheForesterComesWithABonusTask)
{
    const auto level = start("by_title", 7);
    const auto& persons = level->game.marking().persons();
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].image_path, "data/gui/images/forester");
    EXPECT_EQ(persons[0].lang_xml_path, "menu/persons/forester");
    EXPECT_EQ(persons[0].bonus_task_size, 2u);
    EXPECT_EQ(persons[0].tooltip_position, math::Vector2<int>(210, 40));  // clear of the prize that rises from the panel
}

TEST_F(ForestLevel, EveryPlayModeStartsFindsByClickAndOneSeedChoosesTheSameObjects)
{
    const struct {
        const char* name;
        PlayMode mode;
    } modes[] = {{"by_title", PlayMode::by_title},
                 {"search_pairs", PlayMode::search_pairs},
                 {"search_differences", PlayMode::search_differences},
                 {"by_image", PlayMode::by_image},
                 {"by_keys", PlayMode::by_keys}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        const auto first = start(m.name, 7);
        EXPECT_TRUE(first->game.started());
        EXPECT_EQ(first->game.play_params().play_mode, m.mode);
        EXPECT_EQ(first->game.play_mode(), m.mode);
        ASSERT_TRUE(first->game.tasks_list());
        EXPECT_GT(first->game.tasks_list()->size(), 0u);
        EXPECT_FALSE(material_objs(first->game).empty());
        EXPECT_EQ(count(first->creator.posted, GameActionId::level_objs_created), 1);

        const auto again = start(m.name, 7);
        EXPECT_EQ(placements(again->game), placements(first->game));

        // An object the task wants is found where it stands; a pair needs its partner too.
        const auto objs = wanted(*first);
        ASSERT_FALSE(objs.empty());
        click_on(*first, *objs[0]);
        if (m.mode == PlayMode::search_pairs) {
            EXPECT_EQ(count(first->creator.posted, GameActionId::take_obj), 0);
            const auto partner = std::find_if(objs.begin() + 1, objs.end(), [&](const auto& obj) {
                return title_key_of(*first, *obj) == title_key_of(*first, *objs[0]);
            });
            ASSERT_NE(partner, objs.end());
            click_on(*first, **partner);
            EXPECT_EQ(count(first->creator.posted, GameActionId::take_obj), 2);
        } else {
            EXPECT_EQ(count(first->creator.posted, GameActionId::take_obj), 1);
        }
        EXPECT_EQ(count(first->creator.posted, GameActionId::bad_click), 0);
    }
}

TEST_F(ForestLevel, ALevelByKeysIsPlayedToItsEndThroughASave)
{
    const auto play = start("by_keys", 5);
    Game& game = play->game;
    ASSERT_EQ(game.play_mode(), PlayMode::by_keys);
    // The list shows one group at a time; the hint points at what is still wanted.
    const auto shown = wanted(*play);
    ASSERT_FALSE(shown.empty());

    // Nothing stands at the bottom of the first window: a bad click fills the meter.
    click_at(*play, {500, 740});
    EXPECT_EQ(count(play->creator.posted, GameActionId::bad_click), 1);
    EXPECT_GT(game.bad_clicks_meter().error(), 0.0f);

    const auto hinted = game.use_tip();
    EXPECT_FALSE(hinted.empty());
    for (const auto& obj : hinted)
        EXPECT_NE(std::find(shown.begin(), shown.end(), obj), shown.end());
    EXPECT_EQ(game.tips_used(), 1);
    EXPECT_EQ(count(play->creator.posted, GameActionId::tip_used), 1);

    // The groups of one thing are found until the fruit, a group of two, is the one shown.
    for (int groups = 0; groups < 7 && wanted(*play).size() == 1; ++groups) {
        click_on(*play, *wanted(*play).front());
        game.update(0.0f);
        game.tasks_list()->invalidate_output_group_0();  // as the interface does once its cell is free
    }
    const auto fruit = wanted(*play);
    ASSERT_EQ(fruit.size(), 2u);
    const int erased_before = count(play->creator.posted, GameActionId::erase_from_task);

    // The first fruit is found where it stands.
    const int taken_before = count(play->creator.posted, GameActionId::take_obj);
    click_on(*play, *fruit[0]);
    EXPECT_EQ(count(play->creator.posted, GameActionId::take_obj), taken_before + 1);
    EXPECT_EQ(count(play->creator.posted, GameActionId::erase_from_task), erased_before);  // the group needs two
    game.update(0.0f);
    EXPECT_EQ(game.obj_shared_ptr(fruit[0].get()), nullptr);
    EXPECT_EQ(game.mission()->state(), Mission::State::in_progress);

    // Saved after the first find and read into a fresh game.
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        out.write_header();
        game.save(out);
        ASSERT_TRUE(out);
    }
    Play fresh(*session, *bus, kLevel);
    {
        io::IStream in(&buffer);
        ASSERT_TRUE(in.seekg(0));
        in.read_header();
        configure("");
        fresh.game.start(fresh.creator, &in);
        ASSERT_TRUE(in);
    }
    EXPECT_EQ(fresh.game.play_mode(), PlayMode::by_keys);
    EXPECT_EQ(fresh.game.tips_used(), 1);
    const auto left = wanted(fresh);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->name, fruit[1]->name);
    EXPECT_EQ(left[0]->position.point(), fruit[1]->position.point());

    // The second fruit, then the groups left.
    click_on(fresh, *left[0]);
    fresh.game.update(0.1f);
    for (int groups = 0; groups < 7; ++groups) {
        fresh.game.tasks_list()->invalidate_output_group_0();
        const auto next = wanted(fresh);
        if (next.empty())
            break;
        click_on(fresh, *next.front());
        fresh.game.update(0.1f);
    }
    EXPECT_TRUE(fresh.game.all_tasks_done());
    EXPECT_EQ(fresh.game.mission()->state(), Mission::State::complete);
    const std::vector<GameActionId>& posted = fresh.creator.posted;
    const auto take = std::find(posted.begin(), posted.end(), GameActionId::take_obj);
    const auto erase = std::find(posted.begin(), posted.end(), GameActionId::erase_from_task);
    const auto complete = std::find(posted.begin(), posted.end(), GameActionId::mission_complete);
    ASSERT_NE(complete, posted.end());
    EXPECT_LT(take, erase);
    EXPECT_LT(erase, complete);
    EXPECT_EQ(count(posted, GameActionId::mission_complete), 1);
}

}  // namespace
}  // namespace kovra::game::logic
