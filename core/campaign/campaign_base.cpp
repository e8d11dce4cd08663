/*
 * Reads the settings common to the campaign kinds out of the campaign table, once, in the
 * constructor. It also holds the empty action list that derived kinds return when a lookup fails.
 */
#include "core/campaign/campaign_base.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_progress_base.h"

#include <algorithm>

namespace kovra::game::core {

CampaignBase::CampaignBase(int type, const corvel::XmlAttributesReader& table) : m_type(type)
{
    const char* num_fouls_key = "campaign/@num_fouls_for_level";
    if (!table.exists(num_fouls_key))
        report_expectation("xml_reader.exists(num_fouls_key)");
    m_num_fouls_for_level = table.get_uint(num_fouls_key, 0);
    for (int n = 0;; ++n) {
        const std::string key = "campaign/@score_group_" + std::to_string(n);
        if (!table.exists(key))
            break;
        // The two numbers may stand in either order: 30 and 10 are stored as low 10, high 30.
        const ChapterLevel v = parse_two_numbers(table.value(key));
        m_score_groups.push_back({std::min(v.chapter, v.level), std::max(v.chapter, v.level)});
    }
}

CampaignBase::~CampaignBase() = default;

const LevelActions& CampaignBase::empty_actions()
{
    // Static, because level_actions returns a reference that must outlive the call.
    static const LevelActions empty;
    return empty;
}

}  // namespace kovra::game::core
