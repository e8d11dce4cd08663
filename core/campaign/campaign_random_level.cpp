/*
 * Builds the chapters and their level lists from an attribute table and answers questions about
 * levels by id. The constructor reads all chapters first and then checks each level's actions.
 * Later lookups go through find_level, and its null answer becomes an empty value for the caller.
 * What a player has done is kept apart, in the object that create_progress makes.
 */
#include "core/campaign/campaign_random_level.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_checks.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_random_level_progress.h"
#include "core/campaign/campaign_types.h"

namespace kovra::game::core {

bool ChapterDescriptorArray::load(const corvel::XmlAttributesReader& table, const std::string& key)
{
    if (!ChapterDescriptor::load(table, key))
        return false;
    // Uses the index given at construction: in chapter 2, a start attribute of 1 gives "2;1".
    start_id = read_start_level_auto(table, key);
    levels = read_chapter_levels<LevelButtonDescriptor>(
        table, key, [&](const std::string& level_key) { return read_level_button(table, level_key); });
    return true;
}

// A function try block, because it also catches what the delegated constructor throws, which a try
// inside the body could not.
CampaignRandomLevel::CampaignRandomLevel()
try : CampaignRandomLevel(campaign_xml()) {
} catch (...) {
    rethrow_naming_campaign_file();
}

CampaignRandomLevel::CampaignRandomLevel(const corvel::XmlAttributesReader& table)
    : CampaignBase(campaign_random_level, table), m_chapters(read_chapters<ChapterDescriptorArray>(table))
{
    // The id is rebuilt from the chapter's index and the level's place in the list, so the check
    // can name the level: the first level of chapter 0 is "0;0".
    for (const ChapterDescriptorArray& chapter : m_chapters)
        for (std::size_t l = 0; l < chapter.levels.size(); ++l)
            check_level_has_actions(chapter.levels[l].actions,
                                    make_level_id(static_cast<int>(chapter.index), static_cast<int>(l)).str());
}

CampaignRandomLevel::~CampaignRandomLevel() = default;

std::unique_ptr<CampaignProgressBase> CampaignRandomLevel::create_progress() const
{
    return std::make_unique<CampaignRandomLevelProgress>();
}

std::vector<LevelId> CampaignRandomLevel::levels_ids() const
{
    return chapter_level_ids(m_chapters);
}

const LevelButtonDescriptor* CampaignRandomLevel::find_level(LevelId level_id) const
{
    return find_chapter_level(m_chapters, level_id,
                              "chapter < chapters.size() && level < chapters[chapter].levels.size()");
}

const LevelActions& CampaignRandomLevel::level_actions(LevelId level_id) const
{
    const LevelButtonDescriptor* level = find_level(level_id);
    // The result is a reference, so an unknown id needs an existing object to refer to.
    return level ? level->actions : empty_actions();
}

int CampaignRandomLevel::chapter_index(LevelId level_id) const
{
    // Taken from the id alone, without asking whether such a chapter exists.
    return parse_level_id2(level_id).chapter;
}

LevelId CampaignRandomLevel::level_button_id(LevelId level_id) const
{
    const LevelButtonDescriptor* level = find_level(level_id);
    return level ? LevelId(level->level_button_id) : LevelId();
}

}  // namespace kovra::game::core
