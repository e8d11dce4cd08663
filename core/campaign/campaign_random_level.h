#pragma once
// The random-level campaign: the player does not choose; one incomplete level of the first
// chapter that has any is drawn and offered until it is complete. Level ids are "c;l".

#include "core/campaign/campaign_base.h"
#include "core/campaign/chapter_descriptor.h"

#include <vector>

namespace kovra::game::core {

class ChapterDescriptorArray : public ChapterDescriptor {
public:
    explicit ChapterDescriptorArray(unsigned int index = 0) : ChapterDescriptor(index) {}

    [[nodiscard]] LevelId start_level_auto() const override { return start_id; }
    // The common fields, then "/level"M up to the first level without "/@level_button_id".
    bool load(const corvel::XmlAttributesReader& table, const std::string& key) override;

    std::vector<LevelButtonDescriptor> levels;
    LevelId start_id;
};

class CampaignRandomLevel : public CampaignBase, public campaign::CampaignButtonsInterface {
public:
    // From the process's campaign file.
    CampaignRandomLevel();
    explicit CampaignRandomLevel(const corvel::XmlAttributesReader& table);
    ~CampaignRandomLevel() override;

    [[nodiscard]] std::unique_ptr<CampaignProgressBase> create_progress() const override;
    [[nodiscard]] std::vector<LevelId> levels_ids() const override;
    [[nodiscard]] const LevelActions& level_actions(LevelId level_id) const override;
    [[nodiscard]] int chapter_index(LevelId level_id) const override;
    [[nodiscard]] LevelId level_button_id(LevelId level_id) const override;

    [[nodiscard]] const std::vector<ChapterDescriptorArray>& chapters() const { return m_chapters; }

private:
    [[nodiscard]] const LevelButtonDescriptor* find_level(LevelId level_id) const;

    std::vector<ChapterDescriptorArray> m_chapters;
};

}  // namespace kovra::game::core
