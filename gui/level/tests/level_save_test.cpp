#include "gui/level/level_save.h"

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/testing/log_capture.h"
#include "core/player/player_file.h"
#include "gui/level/level_save_peek.h"
#include "gui/level/restart_snapshot.h"
#include "gui/level/tests/forest_home.h"
#include "logic/game/mission.h"
#include "logic/tasks/tasks_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;
using testing::ForestHome;
using testing::ForestPlay;
using testing::SquareShape;

constexpr std::uint32_t kBlotMark = 0xB107B107u;
// The campaign names the forest by its place in the campaign; its saves go by that name.
constexpr const char* kCampaignLevel = "0;1";

// Every file below the folder, with its bytes (the test's log, which a run may keep there, left out).
std::map<std::string, std::string> level_save_tree(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".log")
            files[fs::relative(entry.path(), folder).string()] = TempDir::read(entry.path());
    return files;
}

class LevelSaveTest : public ::testing::Test {
protected:
    LevelSaveTest()
    {
        hooks.save_blot = [](io::OStream& out, const std::string&) { io::write_u32(out, kBlotMark); };
        hooks.load_blot = [this](io::IStream& in, const std::string&) { io::read_u32(in, blot_read); };
        hooks.clear_renderers = [this] { ++renderers_cleared; };
        hooks.load_darkenings = [this](const std::string& file) { darkenings.push_back(file); };
    }

    [[nodiscard]] std::string save_path() const
    {
        return platform::normalize_separators(home.session->level_save_path(kCampaignLevel));
    }
    // A level by keys with one of its two fruits found and 1.5 s played, saved. The list shows one
    // group at a time: the groups of one thing are found until the fruit is the one shown.
    void play_and_save(ForestPlay& play)
    {
        play.desktop.files.set_name(kCampaignLevel);
        play.start("by_keys", 5);
        play.game.update(0.0f);
        auto wanted = takeable(play);
        for (int groups = 0; groups < 7 && wanted.size() == 1; ++groups) {
            play.game.click(SquareShape(play.game, *wanted.front()).box().center());
            play.game.update(0.0f);
            play.game.tasks_list()->invalidate_output_group_0();  // as the interface does once its cell is free
            wanted = takeable(play);
        }
        ASSERT_EQ(wanted.size(), 2u);
        left_before_fruit = static_cast<int>(logic::objs_left_to_find(*play.game.tasks_list()));
        play.game.click(SquareShape(play.game, *wanted[0]).box().center());
        play.game.update(1.5f);
        ASSERT_TRUE(save_level(*home.session, play.desktop.files, play.game, hooks));
    }
    [[nodiscard]] static std::vector<std::shared_ptr<logic::MaterialObj>> takeable(ForestPlay& play)
    {
        std::vector<std::shared_ptr<logic::MaterialObj>> wanted;
        for (const auto& obj : play.game.objects())
            if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj))
                if (play.game.tasks_list()->is_takeable(*material))
                    wanted.push_back(material);
        return wanted;
    }
    [[nodiscard]] std::size_t takeable_count(ForestPlay& play) const
    {
        std::size_t n = 0;
        for (const auto& obj : play.game.objects())
            if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj))
                n += play.game.tasks_list()->is_takeable(*material) ? 1 : 0;
        return n;
    }

    ForestHome home;
    int left_before_fruit = -1;
    LevelSaveHooks hooks;
    std::uint32_t blot_read = 0;
    int renderers_cleared = 0;
    std::vector<std::string> darkenings;
};

TEST_F(LevelSaveTest, ALeftLevelIsResumedFromItsSaveWhichStaysUntilTheLevelEnds)
{
    ForestPlay first(home);
    play_and_save(first);
    // Only the save itself is left in the player's folder: the temporary file was renamed.
    const fs::path player_folder = fs::path(save_path()).parent_path();
    EXPECT_EQ(level_save_tree(player_folder).size(), 1u);
    ASSERT_TRUE(fs::exists(save_path()));
    const std::string saved = TempDir::read(save_path());

    ForestPlay second(home);
    second.desktop.files.set_name(kCampaignLevel);
    const LevelSaveResult result = resume_level(*home.session, second.desktop.files, second.game, second.creator, hooks);
    EXPECT_EQ(result.read, LevelSaveRead::loaded);
    EXPECT_TRUE(result.problem.empty());
    // A run that stops without leaving the level (a crash) still finds the save it started from.
    EXPECT_EQ(TempDir::read(save_path()), saved);
    EXPECT_TRUE(home.session->has_level_save(kCampaignLevel));

    EXPECT_EQ(second.desktop.files.name(), BasicStrDup<char>(std::string(kCampaignLevel)));
    EXPECT_EQ(second.desktop.files.base_path(), ForestHome::kLevel);
    EXPECT_EQ(blot_read, kBlotMark);
    EXPECT_EQ(renderers_cleared, 1);
    EXPECT_EQ(darkenings, (std::vector<std::string>{"data/gui/Lightings/forest.png"}));
    ASSERT_TRUE(second.game.started());
    EXPECT_FLOAT_EQ(second.game.play_time(), first.game.play_time());
    EXPECT_EQ(second.game.play_mode(), logic::PlayMode::by_keys);
    EXPECT_EQ(takeable_count(second), 1u);  // the fruit found stays found
    EXPECT_EQ(second.desktop.added.size(), second.game.objects().size());

    // A run that stopped in the level resumes from the same save again.
    ForestPlay again(home);
    again.desktop.files.set_name(kCampaignLevel);
    ASSERT_EQ(resume_level(*home.session, again.desktop.files, again.game, again.creator, hooks).read,
              LevelSaveRead::loaded);
    EXPECT_FLOAT_EQ(again.game.play_time(), first.game.play_time());

    // Once the level's owner removes it (the level ended), nothing more to resume.
    home.session->remove_level_save(kCampaignLevel);
    ForestPlay third(home);
    third.desktop.files.set_name(kCampaignLevel);
    EXPECT_EQ(resume_level(*home.session, third.desktop.files, third.game, third.creator, hooks).read,
              LevelSaveRead::missing);
    EXPECT_FALSE(third.game.started());
}

TEST_F(LevelSaveTest, TheMapPeeksAtTheObjectsLeftWithoutTakingTheSave)
{
    EXPECT_EQ(objects_left_in_level_save(*home.session, kCampaignLevel), std::nullopt);
    ForestPlay play(home);
    play_and_save(play);
    const std::string before = TempDir::read(save_path());
    ASSERT_TRUE(play.game.tasks_list());
    const auto left = static_cast<int>(logic::objs_left_to_find(*play.game.tasks_list()));
    EXPECT_EQ(left, left_before_fruit - 1);  // one of the two fruits was found
    {
        // The peeked game's objects find a bus to hear, so the look reports nothing.
        const kovra::testing::LogCapture log;
        EXPECT_EQ(objects_left_in_level_save(*home.session, kCampaignLevel), left);
        EXPECT_EQ(log.count("EXPECT"), 0) << log.text();
    }
    EXPECT_EQ(TempDir::read(save_path()), before);
    EXPECT_EQ(objects_left_in_level_save(*home.session, "forest"), std::nullopt);

    // A damaged save counts nothing and stays where it is for the level's own start.
    home.dir.write(fs::relative(save_path(), home.dir.path()).string(), before.substr(0, before.size() / 2));
    EXPECT_EQ(objects_left_in_level_save(*home.session, kCampaignLevel), std::nullopt);
    EXPECT_TRUE(fs::exists(save_path()));
    EXPECT_FALSE(fs::exists(save_path() + ".bad"));
}

TEST_F(LevelSaveTest, ASaveThatCannotBeWrittenLeavesTheOldOne)
{
    ForestPlay play(home);
    play_and_save(play);
    const std::string before = TempDir::read(save_path());
    hooks.save_blot = [](io::OStream&, const std::string&) { throw Exception("the blot picture cannot be written"); };
    play.game.update(2.0f);
    EXPECT_FALSE(save_level(*home.session, play.desktop.files, play.game, hooks));
    EXPECT_EQ(TempDir::read(save_path()), before);
    EXPECT_EQ(level_save_tree(fs::path(save_path()).parent_path()).size(), 1u);
}

TEST_F(LevelSaveTest, ADamagedSaveIsKeptAsideAndTheLevelStartsFresh)
{
    ForestPlay saved(home);
    play_and_save(saved);
    const std::string good = TempDir::read(save_path());
    // A save whose level files (name, folder, id) are these and nothing follows.
    const auto save_of_level = [&](const std::string& name, const std::string& folder, const std::string& id) {
        core::PlayerFile file(save_path() + ".other");
        EXPECT_TRUE(file.write([&](io::OStream& out) {
            io::write_pod<1>(out, std::uint8_t{0});
            io::write_pod<1>(out, std::uint8_t{0});
            io::write_string(out, name);
            io::write_string(out, folder);
            io::write_string(out, id);
        }));
        const std::string bytes = TempDir::read(save_path() + ".other");
        fs::remove(save_path() + ".other");
        return bytes;
    };
    // A level outside the levels folder.
    const std::string foreign = save_of_level("", "data/logic/levels/../../../x", "../../../x");
    const std::string this_level = "\"" + std::string(kCampaignLevel) + "\" (id \"forest\", ";
    // A save whose static objects name a class this program does not know: each is passed
    // over by its length and the stream stays good, but the level would come back without them.
    std::string unknown_class = good;
    const std::string static_obj = "class kovra::game::logic::StaticObj";
    const std::size_t class_name = unknown_class.find(static_obj);
    ASSERT_NE(class_name, std::string::npos);
    unknown_class[class_name + static_obj.size() - 1] = 'X';
    const struct {
        const char* name;
        std::string bytes;
        bool without_blot_reader;
        std::string said;  // in the problem, when given
    } cases[] = {
        {"cut in the game's record", good.substr(0, good.size() / 2), false, ""},
        {"objects of no known class", unknown_class, false, ""},
        {"not a save at all", "level save", false, ""},
        {"a foreign level", foreign, false, "a level id that names no level: \"../../../x\""},
        {"this level by another id", save_of_level(kCampaignLevel, "data/logic/levels/river", "river"), false,
         "it holds the level " + this_level.substr(0, this_level.find('(')) + "(id \"river\", data/logic/levels/river), not " +
             this_level},
        {"this level in another's folder", save_of_level(kCampaignLevel, "data/logic/levels/river", "forest"), false,
         "it holds the level " + this_level + "data/logic/levels/river) in a folder not named after its id"},
        {"a blot record nobody reads", good, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home.dir.write(fs::relative(save_path(), home.dir.path()).string(), c.bytes);
        fs::remove(save_path() + ".bad");
        LevelSaveHooks used = hooks;
        if (c.without_blot_reader)
            used.load_blot = nullptr;
        if (!c.without_blot_reader) {  // the peek stops before the blot
            EXPECT_EQ(objects_left_in_level_save(*home.session, kCampaignLevel), std::nullopt);
        }
        ForestPlay play(home);
        play.desktop.files.set_name(kCampaignLevel);
        const int cleared_before = renderers_cleared;
        const LevelSaveResult result = resume_level(*home.session, play.desktop.files, play.game, play.creator, used);
        EXPECT_EQ(result.read, LevelSaveRead::damaged);
        EXPECT_NE(result.problem.find(save_path()), std::string::npos) << result.problem;
        EXPECT_NE(result.problem.find(c.said), std::string::npos) << result.problem;
        EXPECT_FALSE(fs::exists(save_path()));
        EXPECT_EQ(TempDir::read(save_path() + ".bad"), c.bytes);
        EXPECT_FALSE(play.game.started());
        EXPECT_TRUE(play.game.objects().empty());
        EXPECT_GT(renderers_cleared, cleared_before);
        EXPECT_EQ(play.desktop.files.id(), "forest");
        EXPECT_EQ(play.desktop.files.name().str(), kCampaignLevel);
        // The level can start anew.
        play.start("by_title", 3);
        EXPECT_TRUE(play.game.started());
    }
}

TEST_F(LevelSaveTest, IdsThatWouldLeaveTheFolderNameNoFile)
{
    // The player's id is stored with the profiles once its first path is formed; past that,
    // nothing below may write a file.
    ASSERT_FALSE(home.session->player_autosave_path().empty());
    const auto before = level_save_tree(home.dir.path());
    for (const char* id : {"../x", "../../../../tmp/x", "a/b", "a\\b", "C:x", "..", ""}) {
        SCOPED_TRACE(id);
        ForestPlay play(home);
        play.desktop.files = LevelFiles(id);
        EXPECT_FALSE(save_level(*home.session, play.desktop.files, play.game, hooks));
        EXPECT_EQ(load_level(*home.session, play.desktop.files, play.game, play.creator, hooks).read,
                  LevelSaveRead::missing);
        write_restart_snapshot(*home.session, play.desktop.files);
        restore_restart_snapshot(*home.session, play.desktop.files);
    }
    EXPECT_EQ(level_save_tree(home.dir.path()), before);
}

TEST(LevelSavePicture, IsNamedAfterTheSaveWithoutItsExtension)
{
    const struct {
        const char* save;
        const char* picture;
    } cases[] = {
        {"saves\\autosave/ID/level_0;1", "saves\\autosave/ID/level_0;1_foul_blot.png"},
        {"a.b/level_forest.v2", "a.b/level_forest_foul_blot.png"},
        {"level_x", "level_x_foul_blot.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level_save_picture_path(c.save), c.picture) << c.save;
}

}  // namespace
}  // namespace kovra::game::gui
