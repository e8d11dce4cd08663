// Feeds arbitrary text to the campaign readers as the campaign file ("campaign.xml"): the XML is
// read into its attribute table and each kind of campaign (graph, graph groups, random level)
// is built over it, whatever kind the file names, then asked for its levels and a player's new
// progress. A damaged file must be refused with an error, never crash, leak or allocate what
// it merely claims.

#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/campaign_random_level.h"

#include "base/fuzz/quiet_logs.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>
#include <exception>

namespace {

template <class Campaign>
void build_campaign(const kovra::corvel::XmlAttributesReader& table)
{
    try {
        const Campaign campaign(table);
        for (const auto& level : campaign.levels_ids())
            (void)level.str();
        (void)campaign.create_progress();
    } catch (const std::exception&) {
        // refused, saying why
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    const kovra::corvel::XmlAttributesReader table(input);
    if (!table.loaded())
        return 0;
    build_campaign<kovra::game::core::CampaignGraph>(table);
    build_campaign<kovra::game::core::CampaignGraphGroups>(table);
    build_campaign<kovra::game::core::CampaignRandomLevel>(table);
    return 0;
}
