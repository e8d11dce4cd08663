/*
 * Builds the chapters of a graph campaign from the campaign table, then answers lookups by level
 * id. The constructor reads all chapters first and checks them afterwards, so a level without
 * actions or an activation that can never be met ends construction with an exception. Lookups of a
 * level's data share find_level, and turn its null into an empty answer.
 */
#include "core/campaign/campaign_graph.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_checks.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph_progress.h"
#include "core/campaign/campaign_types.h"

namespace kovra::game::core {

bool ChapterGraphDescriptor::load(const corvel::XmlAttributesReader& table, const std::string& key)
{
    if (!ChapterDescriptor::load(table, key))
        return false;
    start_id = read_start_level_auto(table, key);
    levels = read_chapter_levels<GraphLevelDescriptor>(table, key, [&](const std::string& level_key) {
        GraphLevelDescriptor level;
        level.button_descriptor = read_level_button(table, level_key);
        // The numbering must have no gap: with _0 and _2 present but no _1, only _0 is read.
        for (int k = 0;; ++k) {
            const std::string activation_key = level_key + "/@level_for_activation_" + std::to_string(k);
            if (!table.exists(activation_key))
                break;
            level.levels_for_activation.push_back(table.get_int(activation_key, 0));
        }
        return level;
    });
    return true;
}

// The try stands before the initializer list so that it covers reading the file as well as the
// delegated constructor. A handler here cannot swallow the exception, since the object was never
// built.
CampaignGraph::CampaignGraph()
try : CampaignGraph(campaign_xml()) {
} catch (...) {
    rethrow_naming_campaign_file();
}

CampaignGraph::CampaignGraph(const corvel::XmlAttributesReader& table)
    : CampaignBase(campaign_graph, table), m_chapters(read_chapters<ChapterGraphDescriptor>(table))
{
    for (const ChapterGraphDescriptor& chapter : m_chapters) {
        const int c = static_cast<int>(chapter.index);
        std::vector<std::vector<int>> waits_for;
        for (std::size_t l = 0; l < chapter.levels.size(); ++l) {
            check_level_has_actions(chapter.levels[l].button_descriptor.actions,
                                    make_level_id(c, static_cast<int>(l)).str());
            // Added even when the level waits for nothing, because a position in waits_for has to
            // equal the level's index.
            waits_for.push_back(chapter.levels[l].levels_for_activation);
        }
        check_activation(waits_for, [c](int l) { return "level " + make_level_id(c, l).str(); });
    }
}

CampaignGraph::~CampaignGraph() = default;

std::unique_ptr<CampaignProgressBase> CampaignGraph::create_progress() const
{
    return std::make_unique<CampaignGraphProgress>();
}

std::vector<LevelId> CampaignGraph::levels_ids() const
{
    return chapter_level_ids(m_chapters);
}

const GraphLevelDescriptor* CampaignGraph::find_level(LevelId level_id) const
{
    // The pointer leads into m_chapters, so it is good only as long as this campaign lives.
    return find_chapter_level(m_chapters, level_id,
                              "chapter < chapters.size() && level < chapters[chapter].levels_num()");
}

const LevelActions& CampaignGraph::level_actions(LevelId level_id) const
{
    const GraphLevelDescriptor* level = find_level(level_id);
    return level ? level->button_descriptor.actions : empty_actions();
}

int CampaignGraph::chapter_index(LevelId level_id) const
{
    return parse_level_id2(level_id).chapter;
}

LevelId CampaignGraph::level_button_id(LevelId level_id) const
{
    const GraphLevelDescriptor* level = find_level(level_id);
    return level ? LevelId(level->button_descriptor.level_button_id) : LevelId();
}

}  // namespace kovra::game::core
