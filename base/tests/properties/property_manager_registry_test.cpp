/*
 * Checks the shared pointer through which code reaches a registry of property managers, and the
 * free functions that look managers up or move properties by way of it. Tests that need the
 * pointer put a local registry behind it for their own scope and clear it on the way out, so that
 * the next test starts from null. Removal is checked on a registry that is not published, with a
 * real file to show what gets written.
 */
#include "base/properties/property_manager_registry.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace kovra::corvel;
using kovra::properties::Property;
using platform::testing::TempDir;

namespace {

// A registry published for one test.
class Published {
public:
    // The registry member is complete before this body runs, and the destructor clears the pointer
    // before the member goes, so the pointer does not refer to a registry that is half built or
    // gone.
    Published() { set_property_managers(&registry); }
    ~Published() { set_property_managers(nullptr); }
    PropertyManagerRegistry registry;
};

}  // namespace

TEST(PropertyManagerRegistry, AccessorsAnswerNullWithoutRegistryOrManager)
{
    EXPECT_EQ(property_managers(), nullptr);
    EXPECT_EQ(common_properties(), nullptr);
    move_property("a", "x", true);  // nothing to do, nothing breaks

    Published published;
    EXPECT_EQ(property_managers(), &published.registry);
    EXPECT_EQ(lang_properties(), nullptr);
    const auto common = published.registry.add(common_property_manager_id, "");
    EXPECT_EQ(common_properties(), common);
    // True selects the common manager and false the language one, which has not been added yet.
    EXPECT_EQ(properties_manager(true), common);
    EXPECT_EQ(properties_manager(false), nullptr);
}

// The test's own shared pointer keeps the manager alive after removal, which is why its flag can
// still be read.
TEST(PropertyManagerRegistry, RemovingAChangedManagerSavesIt)
{
    const TempDir dir;
    const auto file = dir.write("props.xml", "<a x=\"1\"/>").string();
    PropertyManagerRegistry registry;
    auto manager = registry.add("id", file);
    ASSERT_EQ(manager->find("a")->find_property("x")->value(), "1");
    manager->find("a")->find_property("x")->set_value("5");

    registry.remove("id");
    EXPECT_EQ(registry.find("id"), nullptr);
    EXPECT_FALSE(manager->modified());
    EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
    EXPECT_NE(TempDir::read(file).find("x=\"5\""), std::string::npos);
}

TEST(PropertyManagerRegistry, MovePropertyBetweenCommonAndLanguage)
{
    Published published;
    const auto common = published.registry.add(common_property_manager_id, "");
    const auto lang = published.registry.add(lang_property_manager_id, "");
    auto set = lang->create("title");
    set->add_property(std::make_shared<Property>("text", "Hello"));
    set->add_property(std::make_shared<Property>("x", "10"));

    move_property("title", "x", true);
    EXPECT_EQ(common->find("title")->find_property("x")->value(), "10");
    EXPECT_EQ(lang->find("title")->find_property("x"), nullptr);
    EXPECT_NE(lang->find("title"), nullptr);  // still holds "text"

    move_property("title", "text", true);
    EXPECT_EQ(lang->find("title"), nullptr);  // left empty: removed
    EXPECT_EQ(common->find("title")->find_property("text")->value(), "Hello");

    // A target that already finds the name keeps its own value.
    lang->create("title")->add_property(std::make_shared<Property>("x", "99"));
    move_property("title", "x", true);
    EXPECT_EQ(common->find("title")->find_property("x")->value(), "10");
    EXPECT_EQ(lang->find("title"), nullptr);

    // Moving the other way has to create the language set anew, as the move above removed it.
    move_property("title", "x", false);
    EXPECT_EQ(lang->find("title")->find_property("x")->value(), "10");
    EXPECT_EQ(common->find("title")->find_property("x"), nullptr);
    move_property("nowhere", "x", false);  // no such set: nothing changes
    EXPECT_EQ(common->find("nowhere"), nullptr);
}
