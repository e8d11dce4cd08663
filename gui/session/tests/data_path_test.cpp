#include "gui/session/data_path.h"

#include <gtest/gtest.h>

namespace kovra::game {
namespace {

TEST(DataPath, IsLowerCaseWithForwardSlashesAndResolvedParents)
{
    const struct {
        const char* given;
        const char* current;
        const char* expect;
    } cases[] = {
        {"..\\Data\\", "C:\\Game", "c:/data/"},  // c:/game/../data/ first
        {"Data", "/any", "data/"},
        {"Data/", "/any", "data/"},
        {"", "/any", ""},
        {"./Data", "/home/Player/kovra", "/home/player/kovra/./data/"},  // "." stays: it is no segment
        {"a/b/../../c", "/x", "c/"},
        {"a/../../c", "/x", "../c/"},           // nothing left to take away: ".." stays
        {"../../Data", "/x", "/../data/"},      // the current folder has one segment to give
        {"c:/../data", "/x", "c:/../data/"},    // a drive is never taken away
        {"/../data", "/x", "/../data/"},
        {"a/./../b", "/x", "a/./../b/"},        // "." is no real segment
        {"a/b/..", "/x", "a/"},
        {"a\\b\\..\\c\\..", "/x", "a/"},
        {"../x", "", "/../x/"},                  // no current folder known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(canonical_data_path(c.given, c.current), c.expect);
    }
}

TEST(DataPath, NamesEveryDataFile)
{
    set_data_path("Data\\Gui");
    EXPECT_EQ(data_path(), "data/gui/");
    EXPECT_EQ(data_file_path("skin_en.xml"), "data/gui/skin_en.xml");
    set_data_path("");
    EXPECT_EQ(data_file_path("x.xml"), "x.xml");
}

}  // namespace
}  // namespace kovra::game
