/*
 * Records which levels are complete and keeps one drawn level on offer. record turns a chapter and
 * level number into a table entry, current_chapter looks for the first chapter with an incomplete
 * entry, and available_levels draws from that chapter. The drawn id then stays until
 * finish_level_action sees a completed level. Entries are created on first look, so even a query
 * may grow the table and move records that are held by reference.
 */
#include "core/campaign/campaign_random_level_progress.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "core/campaign/campaign_random_level.h"
#include "core/campaign/campaign_types.h"
#include "core/campaign/level_table.h"
#include "platform/random.h"

namespace kovra::game::core {
namespace {

const Factory<CampaignRandomLevelProgress, 3> campaign_random_level_progress_factory("class kovra::game::core::CampaignRandomLevelProgress");

}  // namespace

void CampaignRandomLevelProgress::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    CampaignProgressBase::save(out);
    write_level_table(out, m_levels);
    write_level_id(out, m_chosen_level_id);
}

void CampaignRandomLevelProgress::load(io::IStream& in)
{
    std::uint8_t version = 0;
    // The byte has to be consumed, because the base part starts right after it; its value selects
    // nothing here.
    io::read_pod<1>(in, version);
    CampaignProgressBase::load(in);
    read_level_table(in, m_levels);
    read_level_id(in, m_chosen_level_id);
}

void CampaignRandomLevelProgress::init(const CampaignBase* campaign)
{
    CampaignProgressBase::init(campaign);
    m_levels.clear();
}

void CampaignRandomLevelProgress::finish_level_action(LevelId level_id_base, std::uint32_t action_index)
{
    // The base call comes first because it advances the record. The record is then looked up
    // again, since current_chapter may have grown the table meanwhile.
    CampaignProgressBase::finish_level_action(level_id_base, action_index);
    if (level_info(level_id_base).complete)
        m_chosen_level_id = LevelId();
}

const CampaignRandomLevel* CampaignRandomLevelProgress::random_level() const
{
    const CampaignBase* bound = campaign();
    // No report here, as campaign() has already reported the null; the one below is for a campaign
    // of another kind.
    if (!bound)
        return nullptr;
    const auto* random_level = dynamic_cast<const CampaignRandomLevel*>(bound);
    if (!random_level)
        report_expectation("dynamic_cast<const CampaignRandomLevel*>(&campaign())");
    return random_level;
}

LevelInfo& CampaignRandomLevelProgress::record(int chapter, int level)
{
    // Checked before growing, because the numbers come straight from an id: a negative one has no
    // place, and a huge one would allocate that many records.
    if (!level_indices_in_range({chapter, level}))
        return scratch_level_info();
    // Rows grow separately: asking an empty table for chapter 2, level 4 makes chapters 0 to 2
    // exist, with levels 0 to 4 in the last.
    return grow_to(grow_to(m_levels, chapter), level);
}

LevelInfo& CampaignRandomLevelProgress::level_info(LevelId level_id)
{
    const ChapterLevel v = parse_level_id2(level_id);
    return record(v.chapter, v.level);
}

std::uint32_t CampaignRandomLevelProgress::level_action_curr_index(LevelId level_id)
{
    return level_info(level_id).action_index_;
}

const ChapterDescriptor* CampaignRandomLevelProgress::current_chapter()
{
    const CampaignRandomLevel* campaign = random_level();
    if (!campaign)
        return nullptr;
    // A chapter without levels is passed over, as its inner loop never runs.
    for (const ChapterDescriptorArray& chapter : campaign->chapters())
        for (std::size_t l = 0; l < chapter.levels.size(); ++l)
            if (!record(static_cast<int>(chapter.index), static_cast<int>(l)).complete)
                return &chapter;
    return nullptr;
}

std::vector<LevelId> CampaignRandomLevelProgress::available_levels()
{
    // A random number is taken only when nothing is chosen. Another draw on a repeated call would
    // change the offer and shift the shared generator's sequence for a replayed demo.
    if (m_chosen_level_id.empty()) {
        if (const ChapterDescriptor* chapter = current_chapter()) {
            const int c = static_cast<int>(chapter->index);
            // The cast holds because current_chapter returns pointers into chapters(), whose
            // elements are of this type.
            const auto& levels = static_cast<const ChapterDescriptorArray*>(chapter)->levels;
            std::vector<LevelId> open;
            for (std::size_t l = 0; l < levels.size(); ++l)
                if (!record(c, static_cast<int>(l)).complete)
                    open.push_back(make_level_id(c, static_cast<int>(l)));
            // The test also keeps the modulo from dividing by zero. If levels 0 and 2 of chapter 1
            // are open and the generator gives 5, then 5 % 2 = 1 picks "1;2".
            if (!open.empty())
                m_chosen_level_id = open[static_cast<std::size_t>(platform::rand()) % open.size()];
        }
    }
    if (m_chosen_level_id.empty())
        return {};
    return {m_chosen_level_id};
}

bool CampaignRandomLevelProgress::campaign_type_matches() const
{
    const CampaignBase* bound = campaign();
    return bound && bound->type() == campaign_random_level;
}

}  // namespace kovra::game::core
