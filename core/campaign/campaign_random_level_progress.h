#pragma once
// The progress through a random-level campaign: a record per level (per chapter, per level
// index) and the level drawn, offered until a level is completed. Draws use the game's one
// random generator (platform::rand), so a replayed demo draws the same levels.

#include "core/campaign/campaign_progress_base.h"

#include <vector>

namespace kovra::game::core {

class CampaignRandomLevel;

class CampaignRandomLevelProgress : public CampaignProgressBase {
public:
    using LevelsTable = std::vector<std::vector<LevelInfo>>;

    // u8 version 0, the base part, the levels table, then the chosen level id.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Empties the table; the chosen level stays.
    void init(const CampaignBase* campaign) override;
    // Completing any level clears the choice, so the next call draws again.
    void finish_level_action(LevelId level_id_base, std::uint32_t action_index) override;
    [[nodiscard]] const ChapterDescriptor* current_chapter() override;
    // The chosen level, drawn first when none is chosen; empty when every level is complete.
    [[nodiscard]] std::vector<LevelId> available_levels() override;
    [[nodiscard]] std::uint32_t level_action_curr_index(LevelId level_id) override;
    LevelInfo& level_info(LevelId level_id) override;
    [[nodiscard]] bool campaign_type_matches() const override;

    [[nodiscard]] LevelId chosen_level_id() const { return m_chosen_level_id; }
    [[nodiscard]] const LevelsTable& levels_table() const { return m_levels; }

private:
    [[nodiscard]] const CampaignRandomLevel* random_level() const;
    LevelInfo& record(int chapter, int level);

    LevelsTable m_levels;
    LevelId m_chosen_level_id;
};

}  // namespace kovra::game::core
