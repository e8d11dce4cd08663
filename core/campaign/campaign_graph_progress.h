#pragma once
// The progress through a graph campaign: a record per level (per chapter, per level index),
// made on first use. Offers the open levels of the first chapter that has any.

#include "core/campaign/campaign_progress_base.h"

#include <vector>

namespace kovra::game::core {

class CampaignGraph;

class CampaignGraphProgress : public CampaignProgressBase {
public:
    using LevelsTable = std::vector<std::vector<LevelInfo>>;

    // u8 version 0, the base part, then the levels table.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void init(const CampaignBase* campaign) override;
    [[nodiscard]] const ChapterDescriptor* current_chapter() override;
    [[nodiscard]] std::vector<LevelId> available_levels() override;
    [[nodiscard]] std::uint32_t level_action_curr_index(LevelId level_id) override;
    LevelInfo& level_info(LevelId level_id) override;
    [[nodiscard]] bool campaign_type_matches() const override;

    [[nodiscard]] const LevelsTable& levels_table() const { return m_levels; }

private:
    // The bound campaign as a graph campaign; null (reported) when it is none.
    [[nodiscard]] const CampaignGraph* graph() const;
    LevelInfo& record(int chapter, int level);

    LevelsTable m_levels;
};

}  // namespace kovra::game::core
