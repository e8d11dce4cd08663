/*
 * Checks how save paths are put together from a data folder, a player id and a level id, and how
 * far deletions may reach. The first tests look only at the strings: an id of the wrong form gives
 * an empty path. The later ones build real trees in a temporary folder, because a string cannot
 * show what happens to links. A player id with an added S names a second folder, for the other
 * mode, and both forms are accepted.
 */
#include "core/player/save_folders.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace kovra::game::core {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

// Exactly 32 hexadecimal digits. The deletion test builds its own ids of that length from a
// repeated letter.
const std::string kId = "11213141516171819101A1B1C1D1E1F1";

TEST(SaveFolders, PathsAreFormedFromTheDataFolder)
{
    const SaveFolders folders("home/");
    EXPECT_EQ(folders.results_path(), "home/saves/results.bin");
    EXPECT_EQ(folders.autosave_folder(), "home/saves/autosave");
    EXPECT_EQ(folders.player_folder(kId), "home/saves/autosave/" + kId);
    EXPECT_EQ(folders.player_folder(kId + "S"), "home/saves/autosave/" + kId + "S");
    // The level id goes into the file name unchanged, semicolon included. The prefixes level_ and
    // restart_for_ keep the two saves of one level apart in the same folder.
    EXPECT_EQ(folders.level_save_path(kId + "S", "1;2"), "home/saves/autosave/" + kId + "S/level_1;2");
    EXPECT_EQ(folders.restart_save_path(kId, "0;3"), "home/saves/autosave/" + kId + "/restart_for_0;3");
}

TEST(SaveFolders, IdsOfTheWrongFormNameNoPath)
{
    const SaveFolders folders("home/");
    for (const std::string bad : {"", "..", "../..", "../../x", "/etc"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(folders.player_folder(bad), "");
        EXPECT_EQ(folders.level_save_path(bad, "1;2"), "");
    }
    // The player id is good here, so the level id alone causes the refusal. The last one starts
    // like a valid id, which a check of the beginning only would let through.
    for (const std::string bad : {"", "..", "../../profiles.dat", "1;2/../../x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(folders.level_save_path(kId, bad), "");
        EXPECT_EQ(folders.restart_save_path(kId, bad), "");
    }
}

TEST(SaveFolders, LevelFileIdsAreNamesThatStayInTheirFolder)
{
    // Semicolon, underscore, hyphen and single inner dots pass. A leading dot, two dots in a row,
    // separators, spaces and bytes outside ASCII do not.
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"0;1", true}, {"2;0;15", true}, {"forest", true}, {"Forest_2-b", true}, {"river.v2", true},
        {"", false}, {".", false}, {"..", false}, {".hidden", false}, {"a..b", false},
        {"a/b", false}, {"a\\b", false}, {"C:level", false}, {"level?", false}, {"le vel", false},
        {"<level>", false}, {"level|x", false}, {"le\"vel", false}, {"le*vel", false}, {"\xE0\xE1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(is_level_file_id(c.id), c.valid);
        // The path is empty exactly when the id is invalid, so the path builder and the check must
        // agree on each case.
        EXPECT_EQ(SaveFolders("home/").level_save_path(kId, c.id).empty(), !c.valid);
    }
    EXPECT_TRUE(is_level_file_id(std::string(128, 'a')));
    EXPECT_FALSE(is_level_file_id(std::string(129, 'a')));
    // The length is given because a view made from the literal alone would end at the zero byte
    // and see only "ab".
    EXPECT_FALSE(is_level_file_id(std::string_view("ab\0c", 4)));
    EXPECT_EQ(SaveFolders("home/").level_save_path(kId, "forest"), "home/saves/autosave/" + kId + "/level_forest");
}

TEST(SaveFolders, LevelSaveTestAndRemoval)
{
    const TempDir home;
    const SaveFolders folders(home.path().string() + "/");
    EXPECT_FALSE(folders.has_level_save(kId, "1;2"));
    EXPECT_FALSE(folders.remove_level_save(kId, "1;2"));

    home.write("saves/autosave/" + kId + "/level_1;2", "game");
    EXPECT_TRUE(folders.has_level_save(kId, "1;2"));
    EXPECT_FALSE(folders.has_level_save(kId + "S", "1;2"));  // the other mode has its own folder
    EXPECT_TRUE(folders.remove_level_save(kId, "1;2"));
    EXPECT_FALSE(folders.has_level_save(kId, "1;2"));

    // A folder of that name counts as a save, but the removal leaves it in place.
    fs::create_directories(home / ("saves/autosave/" + kId + "/level_3;4"));
    EXPECT_TRUE(folders.has_level_save(kId, "3;4"));
    EXPECT_FALSE(folders.remove_level_save(kId, "3;4"));
    EXPECT_TRUE(fs::is_directory(home / ("saves/autosave/" + kId + "/level_3;4")));
}

// Every file below the root with its contents.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    // The iterator does not enter linked folders by default, so what lies behind a link is listed
    // only at its real place.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // Links are tested first, since is_regular_file follows them and would record a linked
        // file as a plain one.
        if (it->is_symlink())
            files[it->path().lexically_relative(root).string()] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[it->path().lexically_relative(root).string()] = TempDir::read(it->path());
    }
    return files;
}

TEST(SaveFolders, DeletionsNeverLeaveTheAutosaveFolder)
{
    const TempDir home;
    // Everything that must survive: the shared files, another player's saves, a folder beside
    // the data folder, and what links inside the autosave folder point to.
    home.write("outside/keep.txt", "keep");
    home.write("data/saves/profiles.dat", "profiles");
    home.write("data/saves/results.bin", "results");
    home.write("data/saves/autosave/" + std::string(32, 'B') + "/level_1;1", "other player");
    // Player ids "" and "." joined unchecked with level 1;1 would lead to this file.
    home.write("data/saves/autosave/level_1;1", "not in a player folder");
    const std::string linked(32, 'C'), holder(32, 'D');
    fs::create_directory_symlink(home / "outside", home / ("data/saves/autosave/" + linked));
    home.write("data/saves/autosave/" + holder + "/level_1;1", "mine");
    fs::create_directory_symlink(home / "outside", home / ("data/saves/autosave/" + holder + "/inner"));
    fs::create_symlink(home / "outside/keep.txt", home / ("data/saves/autosave/" + holder + "/level_2;2"));

    // Taken before the first deletion; the comparison at the end rests on it.
    const auto before = snapshot(home.path());
    const SaveFolders folders((home / "data").string() + "/");
    for (const std::string bad : {"", ".", "..", "../..", "../../outside", "../profiles.dat", "/", "*"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(folders.remove_player_folder(bad));
        EXPECT_FALSE(folders.remove_level_save(bad, "1;1"));
        EXPECT_FALSE(folders.remove_level_save(std::string(32, 'B'), bad));
        // With an empty bad id this is "1;1/", an existing save's id plus a separator, and it is
        // still refused.
        EXPECT_FALSE(folders.remove_level_save(std::string(32, 'B'), "1;1/" + bad));
    }
    // Through a player folder that is a link: the level save is not deleted, the folder
    // removal drops the link alone.
    home.write("outside/level_1;1", "behind the link");
    EXPECT_FALSE(folders.remove_level_save(linked, "1;1"));
    EXPECT_EQ(TempDir::read(home / "outside/level_1;1"), "behind the link");
    // The file was added after the snapshot, so it has to go again before the final comparison.
    fs::remove(home / "outside/level_1;1");
    EXPECT_TRUE(folders.remove_player_folder(linked));
    // symlink_status looks at the link itself; exists on the plain path would follow it to the
    // outside folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home / ("data/saves/autosave/" + linked))));

    // A level save that is a link goes as a link; a tree with a link inside goes without
    // following it.
    EXPECT_TRUE(folders.remove_level_save(holder, "2;2"));
    EXPECT_TRUE(folders.remove_player_folder(holder));
    EXPECT_FALSE(fs::exists(fs::symlink_status(home / ("data/saves/autosave/" + holder))));

    // The two removed player folders are struck from the first snapshot by prefix, which covers
    // the link itself as well as the files below a real folder. The rest must match, including
    // outside/keep.txt, to which links in both folders led.
    auto expected = before;
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.starts_with("data/saves/autosave/" + linked) || it->first.starts_with("data/saves/autosave/" + holder)
                 ? expected.erase(it)
                 : std::next(it);
    EXPECT_EQ(snapshot(home.path()), expected);
}

}  // namespace
}  // namespace kovra::game::core
