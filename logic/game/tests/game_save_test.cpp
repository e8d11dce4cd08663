// A level in play written to an object stream and read back into another game.

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "logic/bonuses/bonus_good_clicks.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/bonuses/bonus_tasks_schedule_manager.h"
#include "logic/bonuses/bonus_without_tips.h"
#include "logic/game/mission.h"
#include "logic/persons/persons_manager.h"
#include "logic/testing/titles_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::TitlesLevel;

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
        out.write_header();
        game.save(out);
        EXPECT_TRUE(out);
    }
    // Starts the other level's game from the record.
    void start(testing::LevelGame& into)
    {
        io::IStream in(&buffer);
        ASSERT_TRUE(in.seekg(0));
        in.read_header();
        into.game.start(into.creator, &in);
        EXPECT_TRUE(in);
    }
    io::MemBuf buffer;
};

TEST(GameSave, ALevelComesBackWithoutItsTakenObjects)
{
    TitlesLevel titles({"cup", "key"}, 2);
    auto cup = titles.add("cup1", "cup");
    titles.add("key1", "key");
    titles.add("lamp1", "lamp");
    titles.level.game.take_obj(*cup);  // marked: the save drops it first
    titles.level.game.set_points(120);
    titles.level.game.set_lives(2);
    (void)titles.level.game.use_tip();

    SavedGame saved(titles.level.game);
    testing::LevelGame other;
    other.creator.manager = titles.level.creator.manager;
    saved.start(other);

    Game& game = other.game;
    std::vector<std::string> names;
    for (const auto& obj : game.objects())
        if (auto* material = dynamic_cast<MaterialObj*>(obj.get()))
            names.push_back(material->name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"key1", "lamp1"}));
    EXPECT_EQ(game.points(), 120);
    EXPECT_EQ(game.lives(), 2);
    EXPECT_EQ(game.tips_used(), 1);
    EXPECT_EQ(game.tip_charge(), titles.level.game.tip_charge());
    EXPECT_EQ(game.play_mode(), PlayMode::by_title);
    ASSERT_TRUE(game.tasks_list());
    EXPECT_TRUE(game.tasks_list()->is_taken(0));
    ASSERT_TRUE(game.mission());
    EXPECT_EQ(game.mission()->game(), &game);
    for (const auto& obj : game.objects())
        EXPECT_EQ(obj->game(), &game);

    // Attached again: the list crosses off what is taken in the loaded game.
    auto key = std::dynamic_pointer_cast<MaterialObj>(game.objects().front());
    ASSERT_TRUE(key);
    game.take_obj(*key);
    EXPECT_TRUE(game.tasks_list()->is_taken(1));
    const auto ids = other.posted_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 5), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 0);  // no notice
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 35), 1);  // once: attached once to the bus
}

TEST(GameSave, AVersionOneRecordHasNoCheckFlag)
{
    TitlesLevel titles({"cup"}, 1);
    titles.add("cup1", "cup");
    SavedGame saved(titles.level.game);
    std::string bytes(saved.buffer.data(), saved.buffer.size());
    // After the header the record starts with its version; the check flag is its last byte.
    io::IStream probe(&saved.buffer);
    ASSERT_TRUE(probe.seekg(0));
    probe.read_header();
    const auto record_start = static_cast<std::size_t>(probe.tellg());
    bytes[record_start] = 1;
    bytes.pop_back();

    io::MemBuf patched;
    patched.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io::IStream in(&patched);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    Game game;
    game.load(in, false);
    EXPECT_TRUE(in);
    EXPECT_EQ(game.play_mode(), PlayMode::by_title);
    EXPECT_EQ(game.objects().size(), 1u);
    EXPECT_EQ(game.objects().front()->game(), nullptr);  // a copy to read from: nothing attached
}

}  // namespace
}  // namespace kovra::game::logic
