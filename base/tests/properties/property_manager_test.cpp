/*
 * Drives property sets, the holders that read them and the manager that keeps track of both, with
 * a manager that records its saves in memory. A holder names a set, reads a value with a default
 * and may leave an updater, which is called at once and again when the value it sees changes.
 * Lookup goes from a set's own properties to its parents, and changes travel the opposite way,
 * from a parent down to its children. The later tests follow what happens to holders, links and
 * unsaved edits when sets are removed, replaced or dropped by opening a file, and when the manager
 * is destroyed first.
 */
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_holder.h"
#include "base/properties/property_manager.h"
#include "base/properties/property_manager_events.h"
#include "base/properties/property_value_updater.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kovra::properties;

namespace {

// A manager whose file is a counter: save answers as told.
class CountingManager : public PropertyManager {
public:
    // Flushing has to happen here: once this destructor has finished, a virtual call from the base
    // class no longer reaches this save or the members it uses.
    ~CountingManager() override { flush(); }
    bool save(const std::string& file_name) override
    {
        saved.push_back(file_name);
        return save_succeeds;
    }
    void load(const std::string& file_name) override
    {
        ++loads;
        create("loaded")->add_property(std::make_shared<Property>("k", "v"));
    }
    std::vector<std::string> saved;
    bool save_succeeds = true;
    int loads = 0;
};

// Keeps events as text in the order they arrive. The manager is given a bare address, and a
// recorder declared after the manager is destroyed before it, so each test removes the recorder
// before the end.
struct Recorder : PropertyManagerEvents {
    void on_properties_added(Properties& set) override { events.push_back("added " + set.id()); }
    void on_property_changed(Property& p) override { events.push_back("changed " + p.name() + "=" + p.value()); }
    void on_holder_added(PropertyHolder& h) override { events.push_back("holder+ " + h.id()); }
    void on_holder_removed(PropertyHolder& h) override { events.push_back("holder- " + h.id()); }
    std::vector<std::string> events;
};

std::shared_ptr<Property> property_manager_put(Properties& set, const std::string& name, const std::string& value)
{
    auto p = std::make_shared<Property>(name, value);
    set.add_property(p);
    return p;
}

// An updater that records every text it is given.
std::shared_ptr<PropertyValueUpdaterBase> recording(std::vector<std::string>& into)
{
    // The lambda keeps a reference, so the vector has to stay alive as long as the updater may be
    // called.
    return make_property_updater<std::string>([&into](const std::string& s) { into.push_back(s); });
}

}  // namespace

TEST(Properties, FindPrefersOwnThenParentsDepthFirst)
{
    CountingManager m;
    auto base = m.create("base");
    auto middle = m.create("middle");
    auto leaf = m.create("leaf");
    property_manager_put(*base, "color", "base");
    property_manager_put(*base, "font", "base");
    property_manager_put(*middle, "color", "middle");
    ASSERT_EQ(middle->add_parent("base"), base.get());
    ASSERT_EQ(leaf->add_parent("middle"), middle.get());
    EXPECT_EQ(leaf->add_parent("middle"), middle.get());  // already linked
    EXPECT_EQ(leaf->add_parent("nowhere"), nullptr);

    EXPECT_EQ(leaf->find_property("color")->value(), "middle");
    EXPECT_EQ(leaf->find_property("font")->owner(), base.get());
    EXPECT_EQ(leaf->find_property("size"), nullptr);
    property_manager_put(*leaf, "color", "leaf");
    EXPECT_EQ(leaf->find_property("color")->value(), "leaf");

    // One removal is enough although the link was asked for twice, so the second add_parent made
    // no duplicate.
    EXPECT_EQ(leaf->remove_parent("middle"), middle.get());
    EXPECT_EQ(leaf->find_property("font"), nullptr);
    EXPECT_TRUE(middle->children().empty());
}

TEST(Properties, InheritanceLoopsAreRefused)
{
    CountingManager m;
    auto a = m.create("a");
    auto b = m.create("b");
    auto c = m.create("c");
    ASSERT_TRUE(b->add_parent("a"));
    ASSERT_TRUE(c->add_parent("b"));
    // c already inherits from a through b, so this link would close a ring.
    EXPECT_EQ(a->add_parent("c"), nullptr);
    EXPECT_EQ(a->add_parent("a"), nullptr);
    EXPECT_EQ(a->find_property("x"), nullptr);  // would never return with a loop
}

TEST(Properties, UnchangedValueTellsNobody)
{
    CountingManager m;
    PropertyHolder holder(m, "screen");
    std::vector<std::string> seen;
    // Reading a missing name creates it with the default and calls the updater once with Hello.
    holder.get_value("title", "Hello", recording(seen));
    // Cleared so that only the assignment below could set it again.
    m.set_modified(false);
    holder.properties()->find_property("title")->set_value("Hello");
    EXPECT_EQ(seen, std::vector<std::string>{"Hello"});  // only the call at registration
    EXPECT_FALSE(m.modified());
}

TEST(Properties, ChangesReachInheritingReadersButNotOverriders)
{
    CountingManager m;
    Recorder recorder;
    m.add_listener(&recorder);
    auto base = m.create("base");
    auto title = property_manager_put(*base, "title", "A");
    PropertyHolder inheriting(m, "inheriting");
    PropertyHolder overriding(m, "overriding");
    PropertyHolder grandchild(m, "grandchild");
    ASSERT_TRUE(inheriting.properties()->add_parent("base"));
    ASSERT_TRUE(overriding.properties()->add_parent("base"));
    ASSERT_TRUE(grandchild.properties()->add_parent("inheriting"));
    property_manager_put(*overriding.properties(), "title", "own");

    std::vector<std::string> seen_base, seen_inheriting, seen_overriding, seen_grandchild;
    PropertyHolder base_holder(m, "base");
    EXPECT_EQ(base_holder.get_value("title", "-", recording(seen_base)), "A");
    EXPECT_EQ(inheriting.get_value("title", "-", recording(seen_inheriting)), "A");
    EXPECT_EQ(overriding.get_value("title", "-", recording(seen_overriding)), "own");
    EXPECT_EQ(grandchild.get_value("title", "-", recording(seen_grandchild)), "A");
    EXPECT_EQ(inheriting.properties()->own_property("title"), nullptr);  // found, not created
    recorder.events.clear();
    m.set_modified(false);

    // The change goes from base to inheriting and on to grandchild. It stops at overriding, whose
    // own title hides the new value, and the manager's listener hears of the changed property
    // once, not once per reader.
    title->set_value("B");
    EXPECT_EQ(seen_base, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(seen_inheriting, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(seen_grandchild, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(seen_overriding, std::vector<std::string>{"own"});
    EXPECT_EQ(recorder.events, std::vector<std::string>{"changed title=B"});
    EXPECT_TRUE(m.modified());
    m.remove_listener(&recorder);
}

TEST(Properties, ChangingAReferenceRelinksAndDeliversTheNewParentsValues)
{
    CountingManager m;
    property_manager_put(*m.create("red_style"), "color", "255,0,0");
    property_manager_put(*m.create("blue_style"), "color", "0,0,255");
    PropertyHolder button(m, "button");
    ASSERT_EQ(button.link("style", "red_style"), m.find("red_style").get());
    const auto style = button.properties()->own_property("style");
    ASSERT_TRUE(style && style->is_reference());

    std::vector<std::string> colors;
    EXPECT_EQ(button.get_value("color", "0,0,0", recording(colors)), "255,0,0");
    // Nobody assigns color here. Replacing the parent makes the lookup give 0,0,255 instead of
    // 255,0,0, and the updater registered for color receives that.
    style->set_value("blue_style");
    EXPECT_EQ(colors, (std::vector<std::string>{"255,0,0", "0,0,255"}));
    EXPECT_EQ(button.properties()->parents().count("red_style"), 0u);
    EXPECT_EQ(button.properties()->parents().count("blue_style"), 1u);
    EXPECT_TRUE(m.find("red_style")->children().empty());
}

TEST(Properties, LinkingCreatesWhatIsMissing)
{
    CountingManager m;
    PropertyHolder holder(m, "dialog");
    EXPECT_EQ(holder.link("parent", "frame"), nullptr);  // no such set
    // The reference is stored even though its target does not exist yet, so a later call can
    // complete the link.
    EXPECT_EQ(holder.properties()->own_property("parent")->value(), "frame");

    Properties* frame = holder.link_or_create("parent", "ignored");  // the stored value wins
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->id(), "frame");
    EXPECT_EQ(m.find("frame").get(), frame);

    // A name only inherited gets an own reference property with the inherited value.
    property_manager_put(*frame, "skin", "dark");
    property_manager_put(*m.create("dark"), "alpha", "128");
    // The search finds skin=dark in frame, so the argument light is not used. The name dark is
    // copied into a reference of the dialog's own, and frame keeps its plain property.
    EXPECT_EQ(holder.link("skin", "light"), m.find("dark").get());
    EXPECT_TRUE(holder.properties()->own_property("skin")->is_reference());
    EXPECT_FALSE(frame->own_property("skin")->is_reference());
    EXPECT_EQ(holder.get_value("alpha", "255"), "128");
}

TEST(PropertyHolder, WithoutASetAnswersTheDefault)
{
    CountingManager m;
    PropertyHolder holder(m, nullptr, nullptr);
    std::vector<std::string> seen;
    // With no set there is nowhere to register the updater, so not even the first call is made.
    EXPECT_EQ(holder.get_value("x", "5", recording(seen)), "5");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(holder.id(), "");
    EXPECT_EQ(holder.link("p", "q"), nullptr);
}

TEST(PropertyHolder, SecondHolderReceivesTheUpdaters)
{
    CountingManager m;
    PropertyHolder editor(m, "edited");
    auto own = m.create("own");
    std::vector<std::string> seen;
    {
        PropertyHolder control(m, &editor, own.get());
        // Reading creates x in both sets, but the updater is registered only with the editor's
        // set, so edits made there reach the control.
        EXPECT_EQ(control.get_value("x", "1", recording(seen)), "1");
        ASSERT_TRUE(own->own_property("x"));
        ASSERT_TRUE(editor.properties()->own_property("x"));
        EXPECT_EQ(own->updater_count("x"), 0u);
        EXPECT_EQ(editor.properties()->updater_count("x"), 1u);
        editor.properties()->own_property("x")->set_value("2");
        EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    }
    EXPECT_EQ(editor.properties()->updater_count("x"), 0u);  // dropped with the control
}

// Both holders share one set, so dropping must go by holder and not by name: of the two updaters
// on x only the keeper's stays, and y is left with none.
TEST(PropertyHolder, DestructionDropsItsUpdaters)
{
    CountingManager m;
    Recorder recorder;
    m.add_listener(&recorder);
    PropertyHolder keeper(m, "panel");
    std::vector<std::string> seen;
    {
        PropertyHolder short_lived(m, "panel");
        short_lived.get_value("x", "1", recording(seen));
        short_lived.get_value("y", "1", recording(seen));
        keeper.get_value("x", "1", recording(seen));
        EXPECT_EQ(m.holders().size(), 2u);
    }
    EXPECT_EQ(m.holders().size(), 1u);
    EXPECT_EQ(keeper.properties()->updater_count("x"), 1u);
    EXPECT_EQ(keeper.properties()->updater_count("y"), 0u);
    // The first holder creates the set and the second finds it, so the set is announced once.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"added panel", "holder+ panel", "holder+ panel", "holder- panel"}));
    m.remove_listener(&recorder);
}

// The doomed set has two holders, a parent and a child, so removal has to undo links in both
// directions besides emptying the holders.
TEST(PropertyManager, RemovingASetClearsItsHoldersAndLinks)
{
    CountingManager m;
    auto parent = m.create("parent");
    PropertyHolder a(m, "doomed");
    PropertyHolder b(m, "doomed");
    PropertyHolder other(m, "other");
    ASSERT_TRUE(a.properties()->add_parent("parent"));
    ASSERT_TRUE(other.properties()->add_parent("doomed"));
    // Keeps the set itself alive so that its loss of a manager can be checked after removal.
    std::shared_ptr<Properties> doomed = m.find("doomed");
    m.set_modified(false);

    m.remove("doomed");
    EXPECT_EQ(a.properties(), nullptr);
    EXPECT_EQ(b.properties(), nullptr);
    EXPECT_EQ(other.properties()->parents().size(), 0u);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(doomed->manager(), nullptr);
    EXPECT_EQ(m.find("doomed"), nullptr);
    EXPECT_TRUE(m.modified());
    EXPECT_EQ(a.get_value("x", "d"), "d");
}

TEST(PropertyManager, AddTakesSetsFromOtherManagersAndReplacesById)
{
    CountingManager first;
    CountingManager second;
    Recorder recorder;
    second.add_listener(&recorder);
    auto moving = first.create("shared");
    PropertyHolder reader(first, "shared");

    // Adding a set that another manager holds takes it away from that manager. The reader belongs
    // to the first manager and does not follow the set, so it is left without one.
    second.add(moving);
    EXPECT_EQ(first.find("shared"), nullptr);
    EXPECT_EQ(second.find("shared"), moving);
    EXPECT_EQ(moving->manager(), &second);
    EXPECT_EQ(reader.properties(), nullptr);

    PropertyHolder second_reader(second, "shared");
    auto replacement = std::make_shared<Properties>("shared");
    second.add(replacement);
    EXPECT_EQ(second.find("shared"), replacement);
    EXPECT_EQ(second_reader.properties(), nullptr);  // never left pointing at the old set
    // The first manager's reader is not reported here, and replacing a set removes no holder, so
    // no holder- appears.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"added shared", "holder+ shared", "added shared"}));
    second.remove_listener(&recorder);
}

TEST(PropertyManager, FlushSavesOnlyWhenModifiedAndKeepsTheFlagOnFailure)
{
    CountingManager m;
    m.create("x");
    m.flush();
    EXPECT_TRUE(m.saved.empty());  // no file opened yet

    // Loading creates a set and a property, yet the flag must end up clear, or the next flush
    // would write back a file nobody edited.
    m.open("layout.xml");
    EXPECT_EQ(m.loads, 1);
    EXPECT_FALSE(m.modified());
    EXPECT_EQ(m.find("x"), nullptr);  // opening drops what was there
    ASSERT_TRUE(m.find("loaded"));
    m.flush();
    EXPECT_TRUE(m.saved.empty());

    m.find("loaded")->own_property("k")->set_value("w");
    m.save_succeeds = false;
    m.flush();
    EXPECT_TRUE(m.modified());  // the edits are still to be written
    m.save_succeeds = true;
    m.flush();
    EXPECT_FALSE(m.modified());
    // Both attempts are listed, the failed one and the retry; the flushes before the edit added
    // none.
    EXPECT_EQ(m.saved, (std::vector<std::string>{"layout.xml", "layout.xml"}));
}

TEST(PropertyManager, OpeningLeavesNoHolderOnADroppedSet)
{
    CountingManager m;
    // This holder creates a set under the same id that load will create. Opening drops the first
    // one, and the holder is not attached to the new one merely because the ids match.
    PropertyHolder holder(m, "loaded");
    m.open("file");
    EXPECT_EQ(holder.properties(), nullptr);
    EXPECT_NE(m.find("loaded"), nullptr);
}

TEST(PropertyManager, HoldersAndSetsOutliveTheirManagerSafely)
{
    auto manager = std::make_unique<CountingManager>();
    auto holder = std::make_unique<PropertyHolder>(*manager, "a");
    std::shared_ptr<Properties> kept = manager->find("a");
    std::shared_ptr<Property> p = property_manager_put(*kept, "x", "1");
    // Opening already drops set a, so the holder and the kept set are detached at this point. The
    // new set b then leaves an unsaved edit, which gives the manager's destructor something to
    // save.
    manager->open("f");
    manager->create("b")->add_property(std::make_shared<Property>("y", "2"));
    manager.reset();  // saves, then lets go of everything
    EXPECT_EQ(holder->manager(), nullptr);
    EXPECT_EQ(holder->get_value("x", "z"), "z");
    holder.reset();
    p->set_value("3");  // a detached set: nobody to tell
    EXPECT_EQ(kept->manager(), nullptr);
}
