#include "corvel/skins/local_resource_path.h"
#include "corvel/skins/skin.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kovra::corvel {
namespace {

// Runs in a fresh folder, as the game runs beside its "data" folder.
class InTempFolder {
public:
    InTempFolder() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.path()); }
    ~InTempFolder() { std::filesystem::current_path(m_previous); }
    platform::testing::TempDir dir;

private:
    std::filesystem::path m_previous;
};

TEST(LocalResourcePath, TheLanguageCopyWinsWhileItExists)
{
    InTempFolder here;
    Skin::set_language("ru");
    here.dir.write("data/images/a.png", "x");
    here.dir.write("data/sounds/click.ogg", "x");
    EXPECT_EQ(local_resource_path("data/images/a.png"), "data/images/a.png");
    here.dir.write("data/ru/images/a.png", "x");
    here.dir.write("data/ru/sounds/click.ogg", "x");
    EXPECT_EQ(local_resource_path("data/images/a.png"), "data/ru/images/a.png");
    EXPECT_EQ(local_resource_path("Data/Images/A.png"), "data/ru/images/a.png");
    // A path without extension is found by a listing of every extension.
    EXPECT_EQ(local_resource_path("data/sounds/click"), "data/ru/sounds/click");
    std::filesystem::remove(here.dir / "data/ru/images/a.png");
    EXPECT_EQ(local_resource_path("data/images/a.png"), "data/images/a.png");
    Skin::set_language("en");
}

}  // namespace
}  // namespace kovra::corvel
