/*
 * Keeps the level records in a table nested by chapter, group and level index, and works out from
 * it and the bound campaign's chapters what can be played next. Lookups here go through record,
 * which grows the table on demand, so even a question such as available_levels may add records.
 * group_open rests on group_complete, which rests on the records, and both find their group
 * through group_of, which needs a graph-groups campaign to be bound. init empties the table for a
 * new start; save and load carry it after the base part.
 */
#include "core/campaign/campaign_graph_groups_progress.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_types.h"
#include "core/campaign/level_table.h"

#include <algorithm>

namespace kovra::game::core {
namespace {

const Factory<CampaignGraphGroupsProgress, 3> campaign_graph_groups_progress_factory("class kovra::game::core::CampaignGraphGroupsProgress");

}  // namespace

void CampaignGraphGroupsProgress::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    CampaignProgressBase::save(out);
    write_level_table(out, m_levels);
}

void CampaignGraphGroupsProgress::load(io::IStream& in)
{
    // The byte has to be consumed before the base part, although its value decides nothing here.
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    CampaignProgressBase::load(in);
    read_level_table(in, m_levels);
}

void CampaignGraphGroupsProgress::init(const CampaignBase* campaign)
{
    CampaignProgressBase::init(campaign);
    m_levels.clear();
}

// No bound campaign gives null quietly, while a campaign of another kind is reported first.
// Callers treat both alike and answer with nothing or false.
const CampaignGraphGroups* CampaignGraphGroupsProgress::graph_groups() const
{
    const CampaignBase* bound = campaign();
    if (!bound)
        return nullptr;
    const auto* graph_groups = dynamic_cast<const CampaignGraphGroups*>(bound);
    if (!graph_groups)
        report_expectation("dynamic_cast<const CampaignGraphGroups*>(&campaign())");
    return graph_groups;
}

LevelInfo& CampaignGraphGroupsProgress::record(int chapter, int group, int level)
{
    // Indices out of range get scratch_level_info() and do not resize m_levels.
    if (!level_indices_in_range({chapter, group, level}))
        return scratch_level_info();
    // The reference points into nested vectors. A later call that grows one of them can leave it
    // dangling, so finish with one record before asking for the next.
    return grow_to(grow_to(grow_to(m_levels, chapter), group), level);
}

LevelInfo& CampaignGraphGroupsProgress::level_info(LevelId level_id)
{
    const ChapterGroupLevel v = parse_level_id3(level_id);
    return record(v.chapter, v.group, v.level);
}

std::uint32_t CampaignGraphGroupsProgress::level_action_curr_index(LevelId level_id)
{
    return level_info(level_id).action_index_;
}

const GraphGroupDescriptor* CampaignGraphGroupsProgress::group_of(int chapter, int group) const
{
    const CampaignGraphGroups* campaign = graph_groups();
    if (!campaign)
        return nullptr;
    const auto c = static_cast<std::size_t>(chapter);  // a negative number is out of range
    const auto g = static_cast<std::size_t>(group);
    const auto& chapters = campaign->chapters();
    if (!(c < chapters.size() && g < chapters[c].groups.size())) {
        report_expectation("chapter_index < campaign_().chapters().size() && "
                           "group_index < campaign_().chapters()[chapter_index].groups.size()");
        return nullptr;
    }
    return &chapters[c].groups[g];
}

bool CampaignGraphGroupsProgress::group_complete(int chapter, int group)
{
    const GraphGroupDescriptor* descriptor = group_of(chapter, group);
    if (!descriptor)
        return false;
    const std::size_t count = descriptor->button_descriptor.group_descriptor.levels.size();
    // The count comes from the campaign and not from the table, so a level without a record gets
    // one here instead of being passed over.
    for (std::size_t l = 0; l < count; ++l)
        if (!record(chapter, group, static_cast<int>(l)).complete)
            return false;
    return true;
}

bool CampaignGraphGroupsProgress::group_open(int chapter, int group)
{
    const GraphGroupDescriptor* descriptor = group_of(chapter, group);
    if (!descriptor)
        return false;
    // With {0, 2} the group opens once groups 0 and 2 are both complete. An index the chapter does
    // not have makes group_complete false, which keeps the group closed.
    const auto& activation = descriptor->groups_for_activation;
    return std::all_of(activation.begin(), activation.end(), [&](int k) { return group_complete(chapter, k); });
}

// Looks at completion alone and not at which groups are open, so it can name an earlier chapter
// than the one available_levels offers from. Null means that no incomplete level was found or that
// there is no usable campaign.
const ChapterDescriptor* CampaignGraphGroupsProgress::current_chapter()
{
    const CampaignGraphGroups* campaign = graph_groups();
    if (!campaign)
        return nullptr;
    for (const ChapterGraphGroupsDescriptor& chapter : campaign->chapters()) {
        const int c = static_cast<int>(chapter.index);
        for (std::size_t g = 0; g < chapter.groups.size(); ++g) {
            const std::size_t count = chapter.groups[g].button_descriptor.group_descriptor.levels.size();
            for (std::size_t l = 0; l < count; ++l)
                if (!record(c, static_cast<int>(g), static_cast<int>(l)).complete)
                    return &chapter;
        }
    }
    return nullptr;
}

std::vector<LevelId> CampaignGraphGroupsProgress::available_levels()
{
    std::vector<LevelId> ids;
    const CampaignGraphGroups* campaign = graph_groups();
    if (!campaign)
        return ids;
    for (const ChapterGraphGroupsDescriptor& chapter : campaign->chapters()) {
        // The index serves both as the key of the records and, in group_of, as the position in
        // chapters(), so the two have to agree.
        const int c = static_cast<int>(chapter.index);
        for (std::size_t g = 0; g < chapter.groups.size(); ++g) {
            if (!group_open(c, static_cast<int>(g)))
                continue;
            const std::size_t count = chapter.groups[g].button_descriptor.group_descriptor.levels.size();
            for (std::size_t l = 0; l < count; ++l)
                if (!record(c, static_cast<int>(g), static_cast<int>(l)).complete)
                    ids.push_back(make_level_id(c, static_cast<int>(g), static_cast<int>(l)));
        }
        // Later chapters wait while this one has something to offer: with two levels open in
        // chapter 1, chapter 2 is not looked at.
        if (!ids.empty())
            return ids;
    }
    return ids;
}

// Compares the type value instead of calling graph_groups(), so a mismatch is answered without a
// report.
bool CampaignGraphGroupsProgress::campaign_type_matches() const
{
    const CampaignBase* bound = campaign();
    return bound && bound->type() == campaign_graph_groups;
}

}  // namespace kovra::game::core
