/*
 * Runs one table of paths through the four splitting functions. In each row folder plus name gives
 * the path again, and title plus extension gives the name.
 */
#include "gui/lib/path_functions.h"

#include <gtest/gtest.h>

namespace kovra::game::lib {
namespace {

TEST(PathFunctions, SplitAtTheLastSeparatorAndTheLastDot)
{
    // Either slash separates, and a dot in a folder's name is not an extension. A name that starts
    // with its only dot is all extension, with an empty title.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
        const char* ext;
    } cases[] = {
        {"data\\Gui\\Objects\\lamp.red.png", "data\\Gui\\Objects\\", "lamp.red.png", "lamp.red", ".png"},
        {"data/Gui\\lamp", "data/Gui\\", "lamp", "lamp", ""},
        {"lamp.png", "", "lamp.png", "lamp", ".png"},
        {"dir.v2/.hidden", "dir.v2/", ".hidden", "", ".hidden"},
        {"dir.v2/", "dir.v2/", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(c.path), c.folder);
        EXPECT_EQ(file_name(c.path), c.name);
        EXPECT_EQ(file_name_without_ext(c.path), c.title);
        EXPECT_EQ(file_ext(c.path), c.ext);
    }
}

}  // namespace
}  // namespace kovra::game::lib
