/*
 * Checks the text forms, the holders' reads and moves between managers, and the rectangle holder
 * built on the same properties. SkinFixture gives a test its language and common managers; the one
 * test without it covers detached holders. Stored text is inspected through text_in or the
 * managers themselves, apart from the holder under test, because a holder's read can itself create
 * or move a property.
 */
#include "corvel/layout_editor/rectangle_property_holder.h"
#include "corvel/look/corvel_property_holder.h"
#include "corvel/look/property_text.h"
#include "corvel/testing/skin_fixture.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

using testing::SkinFixture;

// Looks only at the set's own property and changes nothing; a missing set and a missing property
// both give "(none)".
std::string text_in(properties::PropertyManager& manager, const std::string& id, const std::string& name)
{
    const auto set = manager.find(id);
    const auto property = set ? set->own_property(name) : nullptr;
    return property ? property->value() : "(none)";
}

TEST(PropertyText, ParsesWhatItWrites)
{
    const struct {
        const char* text;
        bool point_ok;
        math::Point2i point;
    } points[] = {
        {"12; 34", true, {12, 34}}, {"-5 ;7", true, {-5, 7}}, {"12,34", true, {12, 34}},
        {"12 34", true, {12, 4}},  // after the blank the "3" is the separator
        {"12; 34; 56", true, {12, 34}}, {"12", false, {99, 99}}, {"", false, {99, 99}},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.text);
        // A value that no successful row expects, so the failing rows prove that parse_point left
        // it alone.
        math::Point2i value{99, 99};
        EXPECT_EQ(parse_point(c.text, value), c.point_ok);
        EXPECT_EQ(value, c.point);
    }
    const struct {
        const char* text;
        Tulo::Color expect;
    } colours[] = {
        {"10; 20; 30", {10, 20, 30, 255}}, {"10; 20; 30; 40", {10, 20, 30, 40}}, {"10; 20", {0, 0, 0, 255}}};
    for (const auto& c : colours) {
        // Differs from opaque black in every channel, so the "10; 20" row shows that a failed
        // parse replaces the value.
        Tulo::Color value(1, 2, 3, 4);
        parse_color(c.text, value);
        EXPECT_EQ(value, c.expect);
    }
    EXPECT_EQ(to_property_text(math::Point2i(7, -3)), "7; -3");
    EXPECT_EQ(to_property_text(math::Dimensions2i(640, 480)), "640; 480");
    EXPECT_EQ(to_property_text(Tulo::Color(1, 2, 3, 4)), "1; 2; 3; 4");
}

TEST(CorvelPropertyHolder, DeclaresOnceAndHandsTheStoredValueToEveryUpdater)
{
    SkinFixture fixture;
    CorvelPropertyHolder first("item", false);
    math::Point2i seen;
    const auto remember = make_updater<math::Point2i>([&](const math::Point2i& p) { seen = p; });
    // The property does not exist yet: the read stores the default as "7; -3" and calls the
    // updater at once.
    EXPECT_EQ(first.get_point("position", {7, -3}, remember), math::Point2i(7, -3));
    EXPECT_EQ(seen, math::Point2i(7, -3));
    EXPECT_EQ(text_in(fixture.lang(), "item", "position"), "7; -3");

    CorvelPropertyHolder second("item", false);
    math::Point2i seen_second;
    // The default {1, 1} loses to the text the first holder stored, and the new updater gets that
    // text too.
    EXPECT_EQ(second.get_point("position", {1, 1},
                               make_updater<math::Point2i>([&](const math::Point2i& p) { seen_second = p; })),
              math::Point2i(7, -3));
    EXPECT_EQ(seen_second, math::Point2i(7, -3));

    // An edit reaches both items; a text the point updater cannot take changes nothing.
    fixture.lang().find("item")->find_property("position")->set_value("20; 30");
    EXPECT_EQ(seen, math::Point2i(20, 30));
    EXPECT_EQ(seen_second, math::Point2i(20, 30));
    // The updater refuses three numbers, although parse_point would take the first two, so seen
    // stays at 20, 30.
    fixture.lang().find("item")->find_property("position")->set_value("1; 2; 3");
    EXPECT_EQ(seen, math::Point2i(20, 30));

    Tulo::Color colour;
    EXPECT_EQ(first.get_color("color", {10, 20, 30, 40},
                              make_updater<Tulo::Color>([&](const Tulo::Color& c) { colour = c; })),
              Tulo::Color(10, 20, 30, 40));
    EXPECT_EQ(colour, Tulo::Color(10, 20, 30, 40));
    // With two numbers the colour updater keeps its last value, while the typed read below turns
    // the same text into opaque black.
    fixture.lang().find("item")->find_property("color")->set_value("10; 20");
    EXPECT_EQ(colour, Tulo::Color(10, 20, 30, 40));
    EXPECT_EQ(first.get_color("color", {1, 1, 1, 1}), Tulo::Color(0, 0, 0, 255));
}

TEST(CorvelPropertyHolder, APropertyMovesToTheManagerThatAsks)
{
    SkinFixture fixture;
    auto lang_holder = std::make_unique<CorvelPropertyHolder>("menu/a", false);
    (void)lang_holder->get_point("position", {5, 6});
    // Constructing the holder moves nothing; the move happens in the read that follows.
    CorvelPropertyHolder common_holder("menu/a", true);
    EXPECT_EQ(common_holder.get_point("position", {0, 0}), math::Point2i(5, 6));
    EXPECT_EQ(text_in(fixture.common(), "menu/a", "position"), "5; 6");
    EXPECT_EQ(fixture.lang().find("menu/a"), nullptr);  // its last property went
    // The older holder notices that its set is gone, rather than keeping a pointer to it.
    EXPECT_EQ(lang_holder->properties(), nullptr);      // detached: answers with the default
    int calls = 0;
    // typed_read returns before get_value, so the updater stays uncalled and the property is not
    // pulled back from the common manager.
    EXPECT_EQ(lang_holder->get_point("position", {1, 2}, make_updater<math::Point2i>([&](const math::Point2i&) { ++calls; })),
              math::Point2i(1, 2));
    EXPECT_EQ(calls, 0);

    // When both hold it, the asking manager keeps its own text.
    fixture.lang().create("menu/b")->add_property(std::make_shared<properties::Property>("size", "1; 1"));
    fixture.common().create("menu/b")->add_property(std::make_shared<properties::Property>("size", "2; 2"));
    CorvelPropertyHolder asking("menu/b", true);
    // The common text "2; 2" wins over both the default and the language text "1; 1", and the
    // language copy is dropped with its set.
    EXPECT_EQ(asking.get_dimensions("size", {0, 0}), math::Dimensions2i(2, 2));
    EXPECT_EQ(fixture.lang().find("menu/b"), nullptr);

    // A manager other than the two standard ones never moves properties.
    fixture.lang().create("menu/c")->add_property(std::make_shared<properties::Property>("x", "3; 3"));
    PropertyManagerRegistry* registry = property_managers();
    registry->add("other_manager", "");
    // The explicit std::string matters: a bare literal would convert to bool and select the
    // constructor for the standard managers.
    CorvelPropertyHolder other("menu/c", std::string("other_manager"));
    // The new manager has no "x", so the default is the answer and the language manager's "3; 3"
    // stays where it is.
    EXPECT_EQ(other.get_point("x", {9, 9}), math::Point2i(9, 9));
    EXPECT_EQ(text_in(fixture.lang(), "menu/c", "x"), "3; 3");
}

TEST(CorvelPropertyHolder, WithoutManagersEveryReadIsTheDefault)
{
    // No fixture is created here, so the holder finds no manager to bind to.
    CorvelPropertyHolder holder("menu/a", false);
    EXPECT_EQ(holder.properties(), nullptr);
    EXPECT_EQ(holder.get_value("x", "default"), "default");
    EXPECT_EQ(holder.get_dimensions("d", {3, 4}), math::Dimensions2i(3, 4));
}

TEST(RectanglePropertyHolder, KeepsItsRectangleInItsProperties)
{
    SkinFixture fixture;
    // The width of 0 is replaced by 50, while the height of 30 is kept.
    RectanglePropertyHolder holder("box", {10, 20}, {0, 30}, false);
    EXPECT_EQ(holder.position(), math::Point2i(10, 20));
    EXPECT_EQ(holder.dimensions(), math::Dimensions2i(50, 30));
    EXPECT_TRUE(holder.is_selectable());

    math::Point2i moved;
    // A second holder on the same set, whose updater shows that set_position writes through to the
    // shared property.
    CorvelPropertyHolder item("box", false);
    (void)item.get_point("position", {}, make_updater<math::Point2i>([&](const math::Point2i& p) { moved = p; }));
    holder.set_position({1, 2});
    EXPECT_EQ(moved, math::Point2i(1, 2));
    EXPECT_EQ(holder.global_position(), math::Point2i(1, 2));
    holder.set_dimensions({7, 8});
    EXPECT_EQ(text_in(fixture.lang(), "box", "dimensions"), "7; 8");

    // Without a rectangle given, a new set starts at 0, 0 with a size of 50 by 50.
    RectanglePropertyHolder fresh("spot", std::string(lang_property_manager_id));
    EXPECT_EQ(fresh.position(), math::Point2i(0, 0));
    EXPECT_EQ(fresh.dimensions(), math::Dimensions2i(50, 50));
    RectanglePropertyHolder again("box", {99, 99}, {99, 99}, false);  // a set with a rectangle keeps it
    // 1, 2 is what set_position stored above, so the constructor's {99, 99} was ignored.
    EXPECT_EQ(again.position(), math::Point2i(1, 2));
}

}  // namespace
}  // namespace kovra::corvel
