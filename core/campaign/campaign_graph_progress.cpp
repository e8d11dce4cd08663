/*
 * Keeps the level records of a graph campaign by chapter and level index, and derives from them
 * the chapter in progress and the levels on offer. A level is offered when it is incomplete and
 * the levels it lists, all of its own chapter, are complete. The queries need a bound graph
 * campaign and read its chapters through graph; records are reached through record, which grows
 * the table as it goes.
 */
#include "core/campaign/campaign_graph_progress.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_types.h"
#include "core/campaign/level_table.h"

#include <algorithm>

namespace kovra::game::core {
namespace {

const Factory<CampaignGraphProgress, 3> campaign_graph_progress_factory("class kovra::game::core::CampaignGraphProgress");

}  // namespace

void CampaignGraphProgress::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    CampaignProgressBase::save(out);
    write_level_table(out, m_levels);
}

void CampaignGraphProgress::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    CampaignProgressBase::load(in);
    read_level_table(in, m_levels);
}

void CampaignGraphProgress::init(const CampaignBase* campaign)
{
    CampaignProgressBase::init(campaign);
    m_levels.clear();
}

const CampaignGraph* CampaignGraphProgress::graph() const
{
    const CampaignBase* bound = campaign();
    if (!bound)
        return nullptr;
    const auto* graph = dynamic_cast<const CampaignGraph*>(bound);
    if (!graph)
        report_expectation("dynamic_cast<const CampaignGraph*>(&campaign())");
    return graph;
}

LevelInfo& CampaignGraphProgress::record(int chapter, int level)
{
    // The check comes before the table grows, so a bad id does not resize m_levels.
    if (!level_indices_in_range({chapter, level}))
        return scratch_level_info();
    // The reference is good until a later call grows one of these vectors.
    return grow_to(grow_to(m_levels, chapter), level);
}

LevelInfo& CampaignGraphProgress::level_info(LevelId level_id)
{
    const ChapterLevel v = parse_level_id2(level_id);
    return record(v.chapter, v.level);
}

std::uint32_t CampaignGraphProgress::level_action_curr_index(LevelId level_id)
{
    return level_info(level_id).action_index_;
}

// Ignores the activation lists: a chapter whose incomplete levels are all closed is still the
// current one, although available_levels goes on to the next.
const ChapterDescriptor* CampaignGraphProgress::current_chapter()
{
    const CampaignGraph* campaign = graph();
    if (!campaign)
        return nullptr;
    for (const ChapterGraphDescriptor& chapter : campaign->chapters())
        for (std::size_t l = 0; l < chapter.levels.size(); ++l)
            if (!record(static_cast<int>(chapter.index), static_cast<int>(l)).complete)
                return &chapter;
    return nullptr;
}

std::vector<LevelId> CampaignGraphProgress::available_levels()
{
    std::vector<LevelId> ids;
    const CampaignGraph* campaign = graph();
    if (!campaign)
        return ids;
    for (const ChapterGraphDescriptor& chapter : campaign->chapters()) {
        const int c = static_cast<int>(chapter.index);
        for (std::size_t l = 0; l < chapter.levels.size(); ++l) {
            if (record(c, static_cast<int>(l)).complete)
                continue;
            // An empty list opens the level at once. For a level listing {0, 1} with only level 0
            // complete, all_of stops at 1 and the level is left out.
            const auto& activation = chapter.levels[l].levels_for_activation;
            if (std::all_of(activation.begin(), activation.end(), [&](int k) { return record(c, k).complete; }))
                ids.push_back(make_level_id(c, static_cast<int>(l)));
        }
        if (!ids.empty())
            return ids;
    }
    return ids;
}

bool CampaignGraphProgress::campaign_type_matches() const
{
    const CampaignBase* bound = campaign();
    return bound && bound->type() == campaign_graph;
}

}  // namespace kovra::game::core
