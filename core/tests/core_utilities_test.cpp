/*
 * Checks small core helpers against fixed expectations: cutting paths, reading pairs from the
 * common skin, and the defaults of global settings and logs. The path cases are pure table
 * lookups, while the skin case installs a fake table for its own scope and compares the captured
 * log text exactly. The defaults live in one application-wide store, which is loaded before they
 * are read.
 */
#include "core/file_path_parts.h"
#include "core/skin/skin_vectors.h"

#include "base/config/config_store.h"
#include "base/log/log_settings.h"
#include "base/testing/log_capture.h"
#include "core/core_config.h"
#include "core/tests/fake_skin_attributes.h"

#include <gtest/gtest.h>

namespace kovra::game::core {
namespace {

TEST(CoreUtilities, PathsCutIntoFolderNameAndTitle)
{
    // The folder keeps its trailing separator, so folder plus name gives the path back. The title
    // loses only what follows the last dot of the name: "a.tar.gz" gives "a.tar", and the dot in
    // "folder.d\\name" does not count.
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* title;
    } cases[] = {
        {"data\\gui\\a.png", "a.png", "data\\gui\\", "a"},
        {"data/gui/a.png", "a.png", "data/gui/", "a"},
        {"a.png", "a.png", "", "a"},
        {"a.tar.gz", "a.tar.gz", "", "a.tar"},
        {"folder.d\\name", "name", "folder.d\\", "name"},
        {"data\\gui\\", "", "data\\gui\\", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_name_of(c.path), c.name);
        EXPECT_EQ(folder_of(c.path), c.folder);
        EXPECT_EQ(file_title_of(c.path), c.title);
    }
}

TEST(CoreUtilities, SkinVectorsParseTheCommonSkinsAttributeAndReportAnEmptyOne)
{
    testing::FakeSkinAttributes common;
    common.values = {{"menu/game/@pos", "3;4"}, {"menu/game/@scale", "0.5;1.25"}, {"menu/game/@single", "7"}};
    const testing::SkinAttributesScope skins(nullptr, &common);

    kovra::testing::LogCapture log;
    EXPECT_EQ(skin_common_vector2i("menu/game", "pos"), math::Point2i(3, 4));
    EXPECT_EQ(skin_common_vector2f("menu/game", "scale"), math::Point2f(0.5f, 1.25f));
    EXPECT_EQ(log.text(), "");

    // A missing attribute is reported twice, first for the empty value and then by the parser,
    // which finds no semicolon; the result is still (0, 0).
    EXPECT_EQ(skin_common_vector2i("menu/game", "missing"), math::Point2i(0, 0));
    EXPECT_EQ(log.text(),
              "EXPECT: Empty value for Vector2I in skin_common. skin_path = menu/game attr_name = missing\n"
              "EXPECT: incorrect string for Vector2I: \n");
    // Without this the two earlier messages would still be in the text compared below.
    log.clear();
    EXPECT_EQ(skin_common_vector2f("menu/game", "single"), math::Point2f(7, 0));
    EXPECT_EQ(log.text(), "EXPECT: incorrect string for Vector2F: 7\n");
}

TEST(CoreUtilities, GlobalValuesHoldTheirDefaults)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    (void)store.load_values();
    EXPECT_EQ(objects_folder.value(), "data\\Logic\\Objects");
    EXPECT_EQ(objects_images_folder.value(), "data\\Gui\\Objects");
    EXPECT_FALSE(decrease_calculations_in_debug_build.value());
    EXPECT_EQ(profiles_log.name(), "Core.Profiles");
    EXPECT_EQ(session_impl_log.name(), "Core.Session_Impl_");
    EXPECT_EQ(session_impl_log.category(), LogChannel::info);
}

}  // namespace
}  // namespace kovra::game::core
