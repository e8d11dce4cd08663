/*
 * Checks the plain text form in which tests write down places: an id, then window, plane, x, y and
 * level, then keys and options. Each test writes its text to a temporary file and reads it back
 * through places_from_text, looking either at the resulting places or at the error.
 */
#include "logic/testing/marking_text.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kovra::game::logic {
namespace {

std::string write_text(const platform::testing::TempDir& dir, const std::string& text)
{
    const std::string path = (dir.path() / "places.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned. A further call overwrites the same file.
    std::ofstream(path) << text;
    return path;
}

TEST(MarkingText, PlacesWithKeysAndObjectsStandingThere)
{
    const platform::testing::TempDir dir;
    const auto places = testing::places_from_text(write_text(dir,
        "# a comment\n"
        "\n"
        "1  0 1  330.5 420  100  at_apple fruit   # trailing comment\n"
        "34 0 1  146 426  90   obj=lamp everpresent lit shadow=p_lamp shadow_shift=-3,4.5\n"
        "2  1 -1 0 0 3\n"));
    ASSERT_EQ(places.size(), 3u);
    auto it = places.begin();
    EXPECT_EQ(it->id(), 1u);
    ASSERT_EQ(it->positions().size(), 1u);
    // The text puts the level last, after x and y, and it lands in the argument after the point.
    EXPECT_EQ(it->positions()[0], Position(0, 1, {330.5f, 420.0f}, 100, 1));
    EXPECT_TRUE(it->keys().contains("at_apple"));
    EXPECT_TRUE(it->keys().contains("fruit"));
    EXPECT_TRUE(it->obj_name().empty());
    EXPECT_FALSE(it->obj_everpresent());
    ++it;
    EXPECT_EQ(it->obj_name().str(), "lamp");
    EXPECT_TRUE(it->obj_everpresent());
    EXPECT_TRUE(it->obj_creation_data().lit);
    // Words with a meaning of their own, such as lit, must not end up among the keys as well.
    EXPECT_FALSE(it->keys().contains("lit"));
    EXPECT_EQ(it->obj_creation_data().shadow_name.str(), "p_lamp");
    EXPECT_EQ(it->obj_creation_data().shadow_shift, math::Vector2f(-3.0f, 4.5f));
    EXPECT_TRUE(places.begin()->obj_creation_data().shadow_name.empty());
    ++it;
    EXPECT_EQ(it->positions()[0].window(), 1u);
    EXPECT_EQ(it->positions()[0].plane(), -1);
}

TEST(MarkingText, ALineThatDoesNotReadNamesTheFileAndLine)
{
    const platform::testing::TempDir dir;
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 0 0 10\n", "places.txt:1: expected window plane x y level"},
        {"# ok\nx 0 0 1 1 1\n", "places.txt:2: no place id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)testing::places_from_text(write_text(dir, c.text));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((void)testing::places_from_text((dir.path() / "missing.txt").string()), std::runtime_error);
}

}  // namespace
}  // namespace kovra::game::logic
