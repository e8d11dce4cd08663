// A campaign that would leave a player stuck for good is refused when it is built: a level
// without actions, a missing or negative activation target, activation in a circle.
#include "core/campaign/campaign_checks.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_random_level.h"

#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace kovra::game::core {
namespace {

// A campaign file of the kind with the chapter's body as given.
std::string campaign_text(const char* type, const std::string& chapter)
{
    return std::string("<k><campaign type=\"") + type + "\" num_fouls_for_level=\"1\"><chapter0 background=\"b\">" +
           chapter + "</chapter0></campaign></k>";
}

// The number n goes into both the tag and the button id: level(1, waits(0)) is a level1 element
// with button "l1" that waits for level 0. An empty actions text gives a level with no actions.
std::string level(int n, const std::string& waits = "", const std::string& actions = "<action0 type=\"dialog\" id=\"d\"/>")
{
    const std::string tag = "level" + std::to_string(n);
    return "<" + tag + " level_button_id=\"l" + std::to_string(n) + "\"" + waits + ">" + actions + "</" + tag + ">";
}

// Gives the group a single level with one action, so that only the activation between groups can
// be at fault in a case.
std::string group(int n, const std::string& waits = "")
{
    const std::string tag = "group" + std::to_string(n);
    return "<" + tag + " level_button_id=\"g" + std::to_string(n) + "\"" + waits +
           "><level0><action0 type=\"dialog\" id=\"d\"/></level0></" + tag + ">";
}

// The value -100 means "no second target". It is not -1, because a negative number is itself one
// of the bad targets under test.
std::string waits(int a, int b = -100)
{
    return " level_for_activation_0=\"" + std::to_string(a) + "\"" +
           (b == -100 ? "" : " level_for_activation_1=\"" + std::to_string(b) + "\"");
}

std::string group_waits(int a)
{
    return " group_for_activation_0=\"" + std::to_string(a) + "\"";
}

// Wraps a constructor call, so that cases for different campaign classes fit in one table. The
// campaign is dropped at once, since only an exception from its constructor matters.
template <class Campaign>
std::function<void(const corvel::XmlAttributesReader&)> build()
{
    return [](const corvel::XmlAttributesReader& table) { const Campaign campaign(table); };
}

TEST(CampaignChecks, CampaignsThatWouldLeaveAPlayerStuckAreRefused)
{
    // In the accepted diamond, level 3 waits for 1 and 2, which both wait for 0, so reaching a
    // level twice by different ways is not a circle. In the circle behind a chain, level 0 leads
    // into the circle without being part of it, and the expected message therefore begins at level
    // 1.
    const struct {
        const char* name;
        const char* type;
        std::string chapter;
        std::function<void(const corvel::XmlAttributesReader&)> build;
        // A part of the message is enough for a refused case, as the comparison below is a search.
        const char* error;  // empty: accepted
    } cases[] = {
        {"chain and diamond", "graph", level(0) + level(1, waits(0)) + level(2, waits(0)) + level(3, waits(1, 2)),
         build<CampaignGraph>(), ""},
        {"level without actions", "graph", level(0) + level(1, waits(0), ""), build<CampaignGraph>(),
         "level 0;1 has no actions"},
        {"waits for itself", "graph", level(0) + level(1, waits(1)), build<CampaignGraph>(),
         "activation goes round in a circle (level 0;1 -> level 0;1)"},
        {"circle of two behind a chain", "graph", level(0, waits(1)) + level(1, waits(2)) + level(2, waits(1)),
         build<CampaignGraph>(), "activation goes round in a circle (level 0;1 -> level 0;2 -> level 0;1)"},
        {"missing target", "graph", level(0) + level(1, waits(0, 7)), build<CampaignGraph>(),
         "level 0;1 waits for number 7, which its chapter does not have (0 to 1)"},
        {"negative target", "graph", level(0, waits(-1)), build<CampaignGraph>(),
         "level 0;0 waits for number -1"},
        {"random level without actions", "random_level", level(0) + level(1, "", ""), build<CampaignRandomLevel>(),
         "level 0;1 has no actions"},
        {"groups in order", "graph_groups", group(0) + group(1, group_waits(0)), build<CampaignGraphGroups>(), ""},
        {"groups in a circle", "graph_groups", group(0, group_waits(1)) + group(1, group_waits(0)),
         build<CampaignGraphGroups>(), "activation goes round in a circle (group 0; 0 -> group 0; 1 -> group 0; 0)"},
        {"missing group", "graph_groups", group(0) + group(1, group_waits(9)), build<CampaignGraphGroups>(),
         "group 0; 1 waits for number 9"},
    };
    const platform::testing::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one file name, so each write has to replace the text of
        // the case before it.
        const std::string path = folder.write("campaign.xml", campaign_text(c.type, c.chapter)).string();
        corvel::XmlAttributesReader table;
        // A failed load leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(table.load(path));
        std::string error;
        try {
            c.build(table);
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is turned into text; an exception of another kind escapes
            // and fails the test.
            error = e.what();
        }
        // An accepted case needs its own branch: searching for an empty text succeeds in any
        // message, so the search would let a wrong refusal pass.
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(CampaignChecks, ALongChainIsWalkedWithoutRecursion)
{
    // Each level waits for the one before it; the last one closes the circle.
    constexpr int kLevels = 100000;
    // Entry i lists the levels that level i waits for. Entry 0 stays empty at first, which gives
    // the chain an end.
    std::vector<std::vector<int>> waits_for(kLevels);
    for (int i = 1; i < kLevels; ++i)
        waits_for[static_cast<std::size_t>(i)] = {i - 1};
    const auto name = [](int i) { return std::to_string(i); };
    EXPECT_NO_THROW(check_activation(waits_for, name));
    // Now 0 waits for 99999, which leads back step by step to 0, so the circle runs through all
    // the levels. A walk that called itself for each step would go 100000 calls deep here.
    waits_for[0] = {kLevels - 1};
    EXPECT_THROW(check_activation(waits_for, name), std::runtime_error);
}

}  // namespace
}  // namespace kovra::game::core
