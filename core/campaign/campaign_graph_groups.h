#pragma once
// The graph-groups campaign: chapters of groups of levels, each group one button on the map.
// A group opens when every group of its chapter that it lists is complete; every incomplete
// level of an open group can be played. Level ids are "c;g;l", group ids "c; g".

#include "core/campaign/campaign_base.h"
#include "core/campaign/chapter_descriptor.h"

#include <vector>

namespace kovra::game::core {

struct GroupDescriptor {
    std::vector<LevelActions> levels;  // a level holds nothing but its actions
};

struct GroupButtonDescriptor {
    std::string level_button_id;
    GroupDescriptor group_descriptor;
};

struct GraphGroupDescriptor {
    GroupButtonDescriptor button_descriptor;
    std::vector<int> groups_for_activation;  // group indices of the same chapter
};

class ChapterGraphGroupsDescriptor : public ChapterDescriptor {
public:
    explicit ChapterGraphGroupsDescriptor(unsigned int index = 0) : ChapterDescriptor(index) {}

    [[nodiscard]] LevelId start_level_auto() const override { return start_id; }
    // The common fields, then "/group"G up to the first group without "/@level_button_id";
    // a group's levels end at the first whose first action does not load.
    bool load(const corvel::XmlAttributesReader& table, const std::string& key) override;

    std::vector<GraphGroupDescriptor> groups;
    LevelId start_id;
};

class CampaignGraphGroups : public CampaignBase,
                            public campaign::CampaignButtonsInterface,
                            public campaign::CampaignLevelsGroupInterface {
public:
    // From the process's campaign file.
    CampaignGraphGroups();
    explicit CampaignGraphGroups(const corvel::XmlAttributesReader& table);
    ~CampaignGraphGroups() override;

    [[nodiscard]] std::unique_ptr<CampaignProgressBase> create_progress() const override;
    [[nodiscard]] std::vector<LevelId> levels_ids() const override;
    [[nodiscard]] const LevelActions& level_actions(LevelId level_id) const override;
    [[nodiscard]] int chapter_index(LevelId level_id) const override;
    // The button of the level's group; the level number is not looked at.
    [[nodiscard]] LevelId level_button_id(LevelId level_id) const override;
    [[nodiscard]] LevelId group_id(LevelId level_id) const override;
    [[nodiscard]] std::vector<LevelId> group_levels_ids(LevelId group_id) const override;

    [[nodiscard]] const std::vector<ChapterGraphGroupsDescriptor>& chapters() const { return m_chapters; }

private:
    // The group of chapter and group numbers; null (reported) when there is none.
    [[nodiscard]] const GraphGroupDescriptor* find_group(int chapter, int group) const;

    std::vector<ChapterGraphGroupsDescriptor> m_chapters;
};

}  // namespace kovra::game::core
