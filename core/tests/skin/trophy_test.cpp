/*
 * Checks how a trophy is filled from skin attributes and how trophies sort. The loading test
 * serves attributes from a fake common skin, loads one complete slot, then tries slots that lack a
 * required attribute and one whose position is malformed. The ordering test compares trophies
 * directly and then lets a set apply the same order.
 */
#include "core/skin/trophy.h"

#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace kovra::game::core {
namespace {

TEST(Trophy, LoadsFromTheCommonSkinOrRefusesWithoutFnamePriceOrPos)
{
    testing::FakeSkinAttributes common;
    common.values = {
        {"shop/slot0/trophy0/@fname", "cup.png"}, {"shop/slot0/trophy0/@price", "12.9"},
        {"shop/slot0/trophy0/@pos", "30;40"},      {"shop/slot0/trophy0/@depth", "2.5"},
        {"shop/slot0/trophy0/@group", "cups"},
        {"shop/slot0/trophy1/@fname", "vase.png"}, {"shop/slot0/trophy1/@pos", "1;2"},
        {"shop/slot0/trophy2/@fname", "bowl.png"}, {"shop/slot0/trophy2/@price", "5"},
        {"shop/slot0/trophy3/@price", "5"},        {"shop/slot0/trophy3/@pos", "1;2"},
        {"shop/slot0/trophy4/@fname", "lamp.png"}, {"shop/slot0/trophy4/@price", "7"},
        {"shop/slot0/trophy4/@pos", "5"},
    };
    // Declared after the fake it points to, so it is destroyed first.
    const testing::SkinAttributesScope skins(nullptr, &common);

    Trophy cup{1, 0, 0};
    EXPECT_TRUE(cup.load("shop/slot0/trophy0"));
    EXPECT_EQ(cup.fname, "cup.png");
    // The fraction is dropped, not rounded: "12.9" gives 12, and the depth "2.5" below gives 2.
    EXPECT_EQ(cup.price, 12);
    EXPECT_EQ(cup.pos, math::Point2i(30, 40));
    EXPECT_EQ(cup.depth, 2);
    EXPECT_EQ(cup.group, "cups");
    EXPECT_EQ(std::tie(cup.chapter, cup.slot, cup.index), std::make_tuple(1, 0, 0));

    for (const char* refused : {"shop/slot0/trophy1", "shop/slot0/trophy2", "shop/slot0/trophy3", "shop/slot0/none"}) {
        SCOPED_TRACE(refused);
        // Starting from a filled trophy shows that a refused load keeps the old values; a default
        // one could not tell kept from cleared.
        Trophy t = cup;
        EXPECT_FALSE(t.load(refused));
        EXPECT_EQ(t.fname, "cup.png");
        EXPECT_EQ(t.price, 12);
        EXPECT_EQ(t.pos, cup.pos);
    }

    // Without depth and group they are what the skin gives for a missing value; a position that
    // does not parse is reported by its parser.
    const kovra::testing::LogCapture log;
    Trophy lamp;
    EXPECT_TRUE(lamp.load("shop/slot0/trophy4"));
    EXPECT_EQ(lamp.depth, 0);
    EXPECT_EQ(lamp.group, "");
    // The lone "5" becomes x, y stays 0, and the load still succeeds.
    EXPECT_EQ(lamp.pos, math::Point2i(5, 0));
    EXPECT_EQ(log.expectations("incorrect string for Vector2I: 5"), 1);
}

TEST(Trophy, OrdersByChapterSlotAndIndexAlone)
{
    const Trophy a{0, 1, 2, "a", 100};
    const Trophy b{0, 2, 0, "b", 1};
    const Trophy c{-1, 5, 5, "c", 50};
    EXPECT_LT(a, b);
    EXPECT_LT(c, a);
    EXPECT_LT(c, b);
    // Same key as a, so the set drops it as a duplicate and keeps a, inserted first; hence "a" and
    // not "other" in the names below.
    const Trophy a_again{0, 1, 2, "other", 7};
    const std::set<Trophy> room{a, b, c, a_again};
    ASSERT_EQ(room.size(), 3u);
    std::vector<std::string> names;
    for (const Trophy& t : room)
        names.push_back(t.fname);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
}

}  // namespace
}  // namespace kovra::game::core
