// The only test that builds campaigns from the process's campaign file; it puts the file back
// unloaded, as it found it, so later tests in the same process read their own campaigns.
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_random_level.h"

#include "base/config/config_store.h"
#include "core/tests/campaign_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::core {
namespace {

template <class Campaign>
std::string construction_error()
{
    try {
        Campaign campaign;
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(ProcessCampaignFile, ErrorsNameTheFileOfTheLanguageFolderThatWasRead)
{
    struct Restore {
        CampaignFile saved = process_campaign_file();
        ~Restore() { process_campaign_file() = saved; }
    } const restore;
    // Earlier tests in this process may have read the campaign file already.
    process_campaign_file() = unread_campaign_file();
    const platform::testing::TempDir folder;
    const std::string levels = (folder / "levels").string();
    corvel::application_config().set("levels/@dir", levels);
    corvel::application_config().load_values();
    testing::FakeSkin skin;
    skin.language_path = [&](const std::string& path) {
        return path == levels + "/campaign.xml" ? (folder / "de/levels/campaign.xml").string() : "";
    };
    const testing::SkinScope installed(skin);

    EXPECT_EQ(construction_error<CampaignGraph>(), "Cannot open campaign file ('" + levels + "/campaign.xml')");

    folder.write("levels/campaign.xml", "<k><campaign type=\"graph\"/></k>");
    const std::string german = (folder / "de/levels/campaign.xml").string();
    folder.write("de/levels/campaign.xml",
                 "<k><campaign type=\"random_level\" num_fouls_for_level=\"2\"><chapter0 background=\"b\">"
                 "<level0 level_button_id=\"l\"><action0 type=\"video\"/></level0></chapter0></campaign></k>");
    // The action of an unknown type is passed over (and reported), which leaves its level empty.
    EXPECT_EQ(construction_error<CampaignRandomLevel>(),
              "level 0;0 has no actions, so it can never be completed ('" + german + "')");
    EXPECT_EQ(campaign_xml().value("campaign/@type"), "random_level");

    // A file cut inside a level is refused naming it, whether the cut fails the parse or
    // leaves a level without actions.
    process_campaign_file() = unread_campaign_file();
    const std::string whole = "<k><campaign type=\"graph\" num_fouls_for_level=\"2\"><chapter0 background=\"b\">"
                              "<level0 level_button_id=\"l\"><action0 type=\"dialog\" id=\"d\"/></level0>"
                              "</chapter0></campaign></k>";
    folder.write("de/levels/campaign.xml", whole.substr(0, whole.find("<action0")));
    const std::string cut_error = construction_error<CampaignGraph>();
    EXPECT_NE(cut_error, "");
    EXPECT_TRUE(cut_error.ends_with("('" + german + "')")) << cut_error;

    // A conversion error keeps its kind and names the file too.
    try {
        try {
            throw std::domain_error("Cannot convert value to Int");
        } catch (...) {
            rethrow_naming_campaign_file();
        }
    } catch (const std::domain_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot convert value to Int ('" + german + "')");
    }
}

}  // namespace
}  // namespace kovra::game::core
