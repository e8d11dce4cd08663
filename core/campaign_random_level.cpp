/*
 * Holds a campaign whose chapters are plain lists of levels, read from the attribute table during
 * construction. The constructor then passes each level's actions to a check together with the
 * level's id. Later lookups parse a level id and go through find_level, which reports an id
 * outside the lists and lets its callers answer with an empty value.
 */
#include "core/campaign_random_level.h"

#include "base/report.h"
#include "base/xml_attributes_reader.h"
#include "core/campaign_checks.h"
#include "core/campaign_file.h"
#include "core/campaign_random_level_progress.h"
#include "core/campaign_types.h"

namespace kovra::game::core {

bool ChapterDescriptorArray::load(const corvel::XmlAttributesReader& table, const std::string& key)
{
    if (!ChapterDescriptor::load(table, key))
        return false;
    // Reached only when the base part has loaded; otherwise the start id and levels stay
    // unchanged.
    start_id = read_start_level_auto(table, key);
    levels.clear();
    // Stops at the first number without a button id: level0, level1 and level3 give two levels. No
    // level before that is skipped, so a position in `levels` equals the number in the file, which
    // find_level relies on.
    for (int m = 0;; ++m) {
        const std::string level_key = key + "/level" + std::to_string(m);
        if (!table.exists(level_key + "/@level_button_id"))
            break;
        LevelButtonDescriptor level;
        level.level_button_id = table.value(level_key + "/@level_button_id");
        // The result is left unused so that a level without actions keeps its place; dropping it
        // here would shift the ids of the levels after it.
        read_level_actions(level.actions, table, level_key);
        levels.push_back(std::move(level));
    }
    return true;
}

// The try covers the delegated constructor as well, so errors from opening the file and from
// building the chapters both reach the handler. A constructor's handler cannot swallow an
// exception: it leaves by throwing in any case.
CampaignRandomLevel::CampaignRandomLevel()
try : CampaignRandomLevel(campaign_xml()) {
} catch (...) {
    rethrow_naming_campaign_file();
}

CampaignRandomLevel::CampaignRandomLevel(const corvel::XmlAttributesReader& table)
    : CampaignBase(campaign_random_level, table), m_chapters(read_chapters<ChapterDescriptorArray>(table))
{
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

// The result points into m_chapters, so it must not be used after the campaign is gone.
const LevelButtonDescriptor* CampaignRandomLevel::find_level(LevelId level_id) const
{
    const ChapterLevel v = parse_level_id2(level_id);
    const auto chapter = static_cast<std::size_t>(v.chapter);  // a negative number is out of range
    const auto level = static_cast<std::size_t>(v.level);
    // The chapter test has to come first, because the second one indexes m_chapters with it.
    if (!(chapter < m_chapters.size() && level < m_chapters[chapter].levels.size())) {
        report_expectation("chapter < chapters.size() && level < chapters[chapter].levels.size()");
        return nullptr;
    }
    return &m_chapters[chapter].levels[level];
}

const LevelActions& CampaignRandomLevel::level_actions(LevelId level_id) const
{
    const LevelButtonDescriptor* level = find_level(level_id);
    return level ? level->actions : empty_actions();
}

// Takes the number from the id without looking at the chapters: "7;0" gives 7 even in a campaign
// of two chapters.
int CampaignRandomLevel::chapter_index(LevelId level_id) const
{
    return parse_level_id2(level_id).chapter;
}

LevelId CampaignRandomLevel::level_button_id(LevelId level_id) const
{
    const LevelButtonDescriptor* level = find_level(level_id);
    return level ? LevelId(level->level_button_id) : LevelId();
}

}  // namespace kovra::game::core
