#pragma once
// The graph campaign: chapters of levels linked by activation edges. A level opens when
// every level of its chapter that it lists is complete; chapters are played in order.
// Level ids are "c;l".

#include "core/campaign/campaign_base.h"
#include "core/campaign/chapter_descriptor.h"

#include <vector>

namespace kovra::game::core {

struct GraphLevelDescriptor {
    LevelButtonDescriptor button_descriptor;
    std::vector<int> levels_for_activation;  // level indices of the same chapter
};

class ChapterGraphDescriptor : public ChapterDescriptor {
public:
    explicit ChapterGraphDescriptor(unsigned int index = 0) : ChapterDescriptor(index) {}

    [[nodiscard]] LevelId start_level_auto() const override { return start_id; }
    // The common fields, then "/level"M up to the first level without "/@level_button_id".
    bool load(const corvel::XmlAttributesReader& table, const std::string& key) override;
    [[nodiscard]] std::size_t levels_num() const { return levels.size(); }

    std::vector<GraphLevelDescriptor> levels;
    LevelId start_id;
};

class CampaignGraph : public CampaignBase, public campaign::CampaignButtonsInterface {
public:
    // From the process's campaign file.
    CampaignGraph();
    explicit CampaignGraph(const corvel::XmlAttributesReader& table);
    ~CampaignGraph() override;

    [[nodiscard]] std::unique_ptr<CampaignProgressBase> create_progress() const override;
    [[nodiscard]] std::vector<LevelId> levels_ids() const override;
    [[nodiscard]] const LevelActions& level_actions(LevelId level_id) const override;
    [[nodiscard]] int chapter_index(LevelId level_id) const override;
    [[nodiscard]] LevelId level_button_id(LevelId level_id) const override;

    [[nodiscard]] const std::vector<ChapterGraphDescriptor>& chapters() const { return m_chapters; }

private:
    // The level the id names; null (reported) when it names none.
    [[nodiscard]] const GraphLevelDescriptor* find_level(LevelId level_id) const;

    std::vector<ChapterGraphDescriptor> m_chapters;
};

}  // namespace kovra::game::core
