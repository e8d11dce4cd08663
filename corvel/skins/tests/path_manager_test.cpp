/*
 * Checks how paths are formed for product files and for resources that have a copy per language.
 * Both depend on static state, the product folder and the skin's language, so each test sets what
 * it needs and puts it back at the end.
 */
#include "corvel/skins/path_manager.h"
#include "corvel/skins/skin.h"

#include "base/files/special_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kovra::corvel {
namespace {

TEST(PathManager, ProductFilesLiveInTheProductFolderOnceItIsNamed)
{
    // With an empty product folder, files are looked up beside the process, whose path already
    // ends in a separator.
    PathManager::set_product_folder("");
    EXPECT_EQ(PathManager::product_file("config/x.cfg.xml"), PathManager::process_path() + "config/x.cfg.xml");
    EXPECT_FALSE(PathManager::process_path().empty());
    EXPECT_EQ(PathManager::process_path().back(), '/');

    const std::string user = application_data_folder() + "/";
    PathManager::set_product_folder("Kovra Skin Test");
    EXPECT_EQ(PathManager::product_file("saves/a.dat"), user + "Kovra Skin Test/saves/a.dat");
    // Nothing here creates the folder explicitly, so it exists as a result of the calls above.
    EXPECT_TRUE(std::filesystem::is_directory(user + "Kovra Skin Test"));
    PathManager::set_product_folder("Kovra Skin Test/");  // no second separator
    EXPECT_EQ(PathManager::product_file("a"), user + "Kovra Skin Test/a");
    PathManager::set_product_folder("");
    std::filesystem::remove_all(user + "Kovra Skin Test");
}

TEST(PathManager, ResourceLocalPathGoesIntoTheLanguageFolder)
{
    Skin::set_language("ru");
    const struct {
        const char* path;
        // The part before the data folder is dropped, and the rest is lowercased. The language
        // goes in right after "data", and the separators that follow stay as given.
        const char* expect;
    } cases[] = {
        {"C:/Games/X/data/images/a.png", "data/ru/images/a.png"},
        {"data/sounds/b.ogg", "data/ru/sounds/b.ogg"},
        {"Data/Gui/Menu/Title.PNG", "data/ru/gui/menu/title.png"},
        {"Data\\Gui\\ok.png", "data/ru\\gui\\ok.png"},
        {"fonts/main.txt", "fonts/main.txt"},  // outside the data folder: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathManager::resource_local_path(c.path), c.expect);
    }
    Skin::set_language("en");
}

}  // namespace
}  // namespace kovra::corvel
