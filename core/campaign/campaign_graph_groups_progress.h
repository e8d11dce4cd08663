#pragma once
// The progress through a graph-groups campaign: a record per level (per chapter, group and
// level index), made on first use. Offers every incomplete level of the open groups of the
// first chapter that has any.

#include "core/campaign/campaign_progress_base.h"

#include <vector>

namespace kovra::game::core {

class CampaignGraphGroups;
struct GraphGroupDescriptor;

class CampaignGraphGroupsProgress : public CampaignProgressBase {
public:
    using LevelsTable = std::vector<std::vector<std::vector<LevelInfo>>>;

    // u8 version 0, the base part, then the levels table.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void init(const CampaignBase* campaign) override;
    [[nodiscard]] const ChapterDescriptor* current_chapter() override;
    [[nodiscard]] std::vector<LevelId> available_levels() override;
    [[nodiscard]] std::uint32_t level_action_curr_index(LevelId level_id) override;
    LevelInfo& level_info(LevelId level_id) override;
    [[nodiscard]] bool campaign_type_matches() const override;

    // Every level of the group complete (a group without levels is); false (reported) for
    // a group the chapter does not have.
    [[nodiscard]] bool group_complete(int chapter, int group);
    // Every group the group lists complete (an empty list: always open).
    [[nodiscard]] bool group_open(int chapter, int group);

    [[nodiscard]] const LevelsTable& levels_table() const { return m_levels; }

private:
    [[nodiscard]] const CampaignGraphGroups* graph_groups() const;
    // The chapter's group, or null (reported) when out of range.
    [[nodiscard]] const GraphGroupDescriptor* group_of(int chapter, int group) const;
    LevelInfo& record(int chapter, int group, int level);

    LevelsTable m_levels;
};

}  // namespace kovra::game::core
