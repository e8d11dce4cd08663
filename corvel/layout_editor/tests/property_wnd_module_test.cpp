/*
 * Tests the program's side of the property window on property managers filled by the tests. The
 * fixture releases the process-wide PropertyWndModule, switches it on and gives it a module path
 * and a window host, then undoes all this, because these settings are static and would reach the
 * next test. The first two tests use a PropertyWndCallback of their own; the others go through
 * PropertyWndModule, either directly or by pressing F9 in the application, and cover loading,
 * editing, a missing module and saving on close.
 */
#include "corvel/layout_editor/property_wnd_module.h"
#include "corvel/testing/layout_editor_app.h"
#include "corvel/testing/skin_fixture.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_holder.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using testing::LayoutEditorApp;
using testing::SkinFixture;

constexpr std::uintptr_t vk_f9 = platform::vk_f9;

// A null set gives an empty map, so a set that was not found shows up as a failed comparison and
// not as a crash.
std::map<std::string, std::string> texts_of(const properties::Properties* set)
{
    std::map<std::string, std::string> texts;
    if (set)
        for (const auto& [name, property] : set->property_map())
            texts[name] = property->value();
    return texts;
}

void put(properties::PropertyManager& manager, const std::string& id, std::map<std::string, std::string> values)
{
    // Adds to a set already filed under the id, so a test can fill one set in several calls.
    auto set = manager.find(id) ? manager.find(id) : manager.create(id);
    for (const auto& [name, value] : values)
        set->add_property(std::make_shared<properties::Property>(name, value));
}

// The module holder of the test's own: loaded from where the test says, released at the end.
class PropertyWindowTest : public ::testing::Test {
protected:
    explicit PropertyWindowTest(const std::string& module = KOVRA_PROPERTY_WND_MODULE)
    {
        m_skin.make_skin("<m/>");
        // A holder tries to load only once, so one left from before has to go first; the next
        // instance() then starts afresh with the path set below.
        PropertyWndModule::release_instance();
        PropertyWndModule::set_enabled(true);
        PropertyWndModule::set_module_path(module);
        // The function captures the fixture and is called later, when the window is shown, so it
        // must not stay set after the fixture is gone.
        PropertyWndModule::set_window_host([this] {
            prop_wnd::WindowHost host;
            host.widgets = &m_app.widgets();
            host.width = m_app.Window().Width();
            host.height = m_app.Window().Height();
            return host;
        });
    }
    ~PropertyWindowTest() override
    {
        // This body runs before the members are destroyed, so the holder and its module go while
        // the application's widgets and the skin still exist.
        PropertyWndModule::release_instance();
        PropertyWndModule::set_enabled(false);
        PropertyWndModule::set_module_path("");
        PropertyWndModule::set_window_host(nullptr);
    }

    LayoutEditorApp m_app;
    SkinFixture m_skin;
};

// Copying swaps the id prefix and keeps the rest: old_x goes to new_x, old_y to new_y, and a copy
// is filed in the manager its source came from.
TEST_F(PropertyWindowTest, CopiesSetsByIdPrefixIntoTheRightManagers)
{
    put(m_skin.common(), "old_x", {{"a", "1"}, {"b", "2"}});
    put(m_skin.lang(), "old_y", {{"c", "3"}});
    put(m_skin.common(), "new_x", {{"a", "9"}, {"keep", "k"}});
    put(m_skin.common(), "new_z", {{"z", "0"}});
    PropertyWndCallback callback;
    callback.copy_properties("old_", "new_");
    // The source's "1" replaces the "9" of a, b is added, and keep, which old_x does not have,
    // stays.
    EXPECT_EQ(texts_of(m_skin.common().find("new_x").get()),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"keep", "k"}}));
    EXPECT_EQ(texts_of(m_skin.lang().find("new_y").get()), (std::map<std::string, std::string>{{"c", "3"}}));
    // old_y is filed in the language manager only, so no copy may turn up in the common one.
    EXPECT_EQ(m_skin.common().find("new_y"), nullptr);
    // The new set joins the list through the managers' events.
    bool listed = false;
    for (int i = 0; i < callback.properties_count(); ++i)
        listed = listed || callback.properties_at(i) == m_skin.lang().find("new_y").get();
    EXPECT_TRUE(listed);

    // Without a target outside the language manager nothing is copied.
    put(m_skin.lang(), "only_lang", {{"q", "1"}});
    // The one id that starts with "only_" is in the language manager, so neither old_x nor old_y
    // gets a copy.
    callback.copy_properties("old_", "only_");
    EXPECT_EQ(m_skin.common().find("only_x"), nullptr);
    EXPECT_EQ(m_skin.lang().find("only_y"), nullptr);
}

TEST_F(PropertyWindowTest, ListsOnlyLiveSetsAndRefusesWhatItDoesNotList)
{
    put(m_skin.common(), "menu/a", {{"position", "1; 2"}});
    put(m_skin.lang(), "menu/a", {{"font", "F"}});
    put(m_skin.common(), "menu/b", {{"position", "3; 4"}});
    PropertyWndCallback callback;
    // Sets are counted per manager: menu/a is filed in both and counts twice, which with menu/b
    // makes three.
    ASSERT_EQ(callback.properties_count(), 3);
    // With three sets the valid indices are 0 to 2; -1 and 3 are the nearest ones outside.
    for (const int bad : {-1, 3, 1000})
        EXPECT_EQ(callback.properties_at(bad), nullptr) << bad;

    properties::Properties* b = m_skin.common().find("menu/b").get();
    // Use follows the holders: the set counts as used while the holder in the block lives and is
    // free again once it is destroyed.
    EXPECT_FALSE(callback.is_used(b));
    {
        properties::PropertyHolder holder(&m_skin.common(), "menu/b");
        EXPECT_TRUE(callback.is_used(b));
    }
    EXPECT_FALSE(callback.is_used(b));

    // Removing goes by id and not by set, so both sets called menu/a go and three entries become
    // one.
    callback.remove_properties("menu/a");
    EXPECT_EQ(callback.properties_count(), 1);
    EXPECT_EQ(m_skin.common().find("menu/a"), nullptr);
    EXPECT_EQ(m_skin.lang().find("menu/a"), nullptr);
    // A set that a manager drops by itself leaves the list too.
    m_skin.common().remove("menu/b");
    EXPECT_EQ(callback.properties_count(), 0);

    // stray belongs to no listed set, so its value must stay as it was; the call with null only
    // has to return.
    properties::Property stray("position", "0; 0");
    callback.set_value(&stray, "5; 5");
    EXPECT_EQ(stray.value(), "0; 0");
    callback.set_value(nullptr, "5; 5");
}

TEST_F(PropertyWindowTest, TheModuleEditsASetWithItsPartner)
{
    put(m_skin.common(), "menu/a", {{"position", "1; 2"}});
    put(m_skin.lang(), "menu/a", {{"font", "F"}});
    put(m_skin.common(), "menu/b", {{"position", "3; 4"}});
    PropertyWndModule& window = PropertyWndModule::instance();
    EXPECT_FALSE(window.is_shown());
    EXPECT_FALSE(window.loaded());  // asking loads nothing

    std::vector<properties::Properties*> sets;
    // The first call that needs the window loads the module. Nothing has been opened for editing
    // yet, so the answer is false although the load succeeds.
    EXPECT_FALSE(window.edited_properties(sets));
    ASSERT_TRUE(window.loaded());
    window.edit(m_skin.common().find("menu/a").get(), 10, 10);
    ASSERT_TRUE(window.edited_properties(sets));
    // The partner is the set with the same id in the other manager. menu/b has none and is handed
    // out alone further down.
    EXPECT_EQ(sets, (std::vector<properties::Properties*>{m_skin.common().find("menu/a").get(),
                                                          m_skin.lang().find("menu/a").get()}));
    // edited_properties appends, so the vector is emptied before it is passed again.
    sets.clear();
    window.edit(m_skin.common().find("menu/b").get(), 10, 10);
    ASSERT_TRUE(window.edited_properties(sets));
    EXPECT_EQ(sets, std::vector<properties::Properties*>{m_skin.common().find("menu/b").get()});

    // Open in the game window: a click on the property row, typing and Enter change it.
    EXPECT_TRUE(window.is_shown());
    // The y adds up to 33, which is 23 below the 10 given to edit.
    m_app.widgets().PointerPressed(30, 10 + 4 + 14 + 5, Tulo::kClickLeft);
    m_app.widgets().PointerReleased(30, 10 + 4 + 14 + 5, Tulo::kClickLeft);
    for (char16_t c : std::u16string(u"0\x1"))
        m_app.widgets().CharTyped(c);
    m_app.widgets().KeyPressed(13);
    // The typed 0 lands behind the old text "3; 4"; the control character after it leaves nothing
    // in the value.
    EXPECT_EQ(m_skin.common().find("menu/b")->find_property("position")->value(), "3; 40");

    // A set that goes while shown is no longer handed out.
    m_skin.common().remove("menu/b");
    sets.clear();
    EXPECT_FALSE(window.edited_properties(sets));
    window.hide();
    EXPECT_FALSE(window.is_shown());
    window.edit(m_skin.common().find("menu/a").get(), 10, 10);
    window.hide();
    // menu/a is still filed in both managers, so it is closing the window that makes the answer
    // false here.
    EXPECT_FALSE(window.edited_properties(sets));  // a closed window edits nothing
}

class MissingPropertyWindow : public PropertyWindowTest {
protected:
    // Nothing can be loaded from this path, so tests on this fixture run with a failed load.
    MissingPropertyWindow() : PropertyWindowTest("/no/such/folder/property_wnd.so") {}
};

TEST_F(MissingPropertyWindow, EverythingWorksWithoutIt)
{
    put(m_skin.common(), "menu/a", {{"position", "1; 2"}});
    PropertyWndModule& window = PropertyWndModule::instance();
    // The load is tried only once, so the second round checks the way taken after an earlier
    // failure.
    for (int i = 0; i < 2; ++i) {
        window.show();
        EXPECT_FALSE(window.is_shown());
    }
    window.edit(m_skin.common().find("menu/a").get(), 0, 0);
    std::vector<properties::Properties*> sets;
    EXPECT_FALSE(window.edited_properties(sets));
    EXPECT_TRUE(sets.empty());
    EXPECT_FALSE(window.loaded());
    // Switched off, not even a real module is loaded.
    PropertyWndModule::release_instance();
    // The new holder has not tried to load yet, so loaded() staying false is due to the switch and
    // not to the failure above.
    PropertyWndModule::set_enabled(false);
    PropertyWndModule::set_module_path(KOVRA_PROPERTY_WND_MODULE);
    PropertyWndModule::instance().show();
    EXPECT_FALSE(PropertyWndModule::instance().loaded());
}

TEST_F(PropertyWindowTest, F9SavesOnlyTheChangedManagerWhenTheWindowCloses)
{
    const auto common_file = m_skin.dir().write("common.xml", "<menu><a position=\"1; 2\"/></menu>");
    const auto lang_file = m_skin.dir().write("lang.xml", "<menu><a font=\"F\"/></menu>");
    property_managers()->add(common_property_manager_id, common_file.string());
    property_managers()->add(lang_property_manager_id, lang_file.string());
    // Kept to show at the end that the language file was not touched.
    const std::string lang_before = platform::testing::TempDir::read(lang_file.string());

    const auto f9 = [this] {
        // The key takes the application's own input path, so the test also covers F9 being tied to
        // showing and hiding the window.
        m_app.MainWindowInput(Tulo::InputEvent::press(Tulo::InputKind::key_down, vk_f9).to(m_app.Window().MainWindow()));
        m_app.ProcessInput();
    };
    f9();
    EXPECT_TRUE(PropertyWndModule::instance().is_shown());
    // The change goes straight to the property and not through the window; saving on close must
    // notice it all the same.
    common_properties()->find("menu/a")->find_property("position")->set_value("7; 8");
    f9();
    EXPECT_FALSE(PropertyWndModule::instance().is_shown());
    EXPECT_NE(platform::testing::TempDir::read(common_file.string()).find("position=\"7; 8\""), std::string::npos);
    // The text from before the save is kept beside the file as .bak, and no .tmp file may remain.
    EXPECT_NE(platform::testing::TempDir::read(common_file.string() + ".bak").find("position=\"1; 2\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(common_file.string() + ".tmp"));
    EXPECT_EQ(platform::testing::TempDir::read(lang_file.string()), lang_before);
    // Equal text alone could also come from saving the same content again; the absence of a .bak
    // shows that this manager was not saved.
    EXPECT_FALSE(std::filesystem::exists(lang_file.string() + ".bak"));
    EXPECT_FALSE(common_properties()->modified());
}

}  // namespace
}  // namespace kovra::corvel
