/*
 * Builds the chapters of a campaign whose levels are gathered in groups, and answers lookups by
 * level or group id. Activation links groups, not levels, so the circle check runs over the groups
 * of each chapter. Level ids carry three numbers (chapter, group, level) and group ids two, and
 * each method must parse its id with the matching function. Ids are checked where data is looked
 * up, while chapter_index and group_id only take the numbers apart.
 */
#include "core/campaign/campaign_graph_groups.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_checks.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph_groups_progress.h"
#include "core/campaign/campaign_types.h"

namespace kovra::game::core {

bool ChapterGraphGroupsDescriptor::load(const corvel::XmlAttributesReader& table, const std::string& key)
{
    if (!ChapterDescriptor::load(table, key))
        return false;
    start_id = read_start_level_auto(table, key);
    // Loading the same object again replaces its groups instead of adding to them.
    groups.clear();
    // Groups are numbered from 0 without a gap; the first one lacking a button id ends the list,
    // and any after it are not read.
    for (int g = 0;; ++g) {
        const std::string group_key = key + "/group" + std::to_string(g);
        if (!table.exists(group_key + "/@level_button_id"))
            break;
        GraphGroupDescriptor group;
        group.button_descriptor.level_button_id = table.value(group_key + "/@level_button_id");
        auto& levels = group.button_descriptor.group_descriptor.levels;
        for (int l = 0;; ++l) {
            // A fresh list for each level, since the previous one was moved into `levels`.
            LevelActions actions;
            if (!read_level_actions(actions, table, group_key + "/level" + std::to_string(l)))
                break;
            levels.push_back(std::move(actions));
        }
        // These are indices of groups in the same chapter, and they too end at the first missing
        // number. Their range is not tested here but in the constructor, once the whole chapter is
        // known.
        for (int k = 0;; ++k) {
            const std::string activation_key = group_key + "/@group_for_activation_" + std::to_string(k);
            if (!table.exists(activation_key))
                break;
            group.groups_for_activation.push_back(table.get_int(activation_key, 0));
        }
        groups.push_back(std::move(group));
    }
    return true;
}

// Errors from opening the file and from the checks both pass through this handler, which adds the
// file's path to the message where it is missing.
CampaignGraphGroups::CampaignGraphGroups()
try : CampaignGraphGroups(campaign_xml()) {
} catch (...) {
    rethrow_naming_campaign_file();
}

CampaignGraphGroups::CampaignGraphGroups(const corvel::XmlAttributesReader& table)
    : CampaignBase(campaign_graph_groups, table), m_chapters(read_chapters<ChapterGraphGroupsDescriptor>(table))
{
    // A group's levels are those whose first action loads, so none is without actions.
    for (const ChapterGraphGroupsDescriptor& chapter : m_chapters) {
        const int c = static_cast<int>(chapter.index);
        std::vector<std::vector<int>> waits_for;
        // Groups with no waits still add an empty list, so that position g stays group g in the
        // check and in its message.
        for (const GraphGroupDescriptor& group : chapter.groups)
            waits_for.push_back(group.groups_for_activation);
        check_activation(waits_for, [c](int g) { return "group " + make_group_id(c, g).str(); });
    }
}

CampaignGraphGroups::~CampaignGraphGroups() = default;

std::unique_ptr<CampaignProgressBase> CampaignGraphGroups::create_progress() const
{
    return std::make_unique<CampaignGraphGroupsProgress>();
}

std::vector<LevelId> CampaignGraphGroups::levels_ids() const
{
    // If chapter 0 has a group of two levels and a group of one, the ids name 0,0,0 then 0,0,1
    // then 0,1,0.
    std::vector<LevelId> ids;
    for (std::size_t c = 0; c < m_chapters.size(); ++c)
        for (std::size_t g = 0; g < m_chapters[c].groups.size(); ++g)
            for (std::size_t l = 0; l < m_chapters[c].groups[g].button_descriptor.group_descriptor.levels.size(); ++l)
                ids.push_back(make_level_id(static_cast<int>(c), static_cast<int>(g), static_cast<int>(l)));
    return ids;
}

const GraphGroupDescriptor* CampaignGraphGroups::find_group(int chapter, int group) const
{
    // The cast turns -1 into the largest size_t, so the single upper-bound test below refuses it
    // too.
    const auto c = static_cast<std::size_t>(chapter);  // a negative number is out of range
    const auto g = static_cast<std::size_t>(group);
    if (!(c < m_chapters.size() && g < m_chapters[c].groups.size())) {
        report_expectation("chapter < m->chapters.size() && group < m->chapters[chapter].groups.size()");
        return nullptr;
    }
    return &m_chapters[c].groups[g];
}

const LevelActions& CampaignGraphGroups::level_actions(LevelId level_id) const
{
    const ChapterGroupLevel v = parse_level_id3(level_id);
    const auto c = static_cast<std::size_t>(v.chapter);
    const auto g = static_cast<std::size_t>(v.group);
    const auto l = static_cast<std::size_t>(v.level);
    // The tests must stay in this order: each one proves the index that the next one uses.
    if (!(c < m_chapters.size() && g < m_chapters[c].groups.size() &&
          l < m_chapters[c].groups[g].button_descriptor.group_descriptor.levels.size())) {
        report_expectation("chapter < m->chapters.size() && group < m->chapters[chapter].groups.size() && "
                           "level < m->chapters[chapter].groups[group].button_descriptor.group_descriptor.levels.size()");
        // A reference to the shared list, which stays valid for the caller after this return.
        return empty_actions();
    }
    return m_chapters[c].groups[g].button_descriptor.group_descriptor.levels[l];
}

int CampaignGraphGroups::chapter_index(LevelId level_id) const
{
    return parse_level_id3(level_id).chapter;
}

LevelId CampaignGraphGroups::level_button_id(LevelId level_id) const
{
    // The level number plays no part here: all levels of a group give the same button, and a level
    // number out of range is not noticed.
    const ChapterGroupLevel v = parse_level_id3(level_id);
    const GraphGroupDescriptor* group = find_group(v.chapter, v.group);
    return group ? LevelId(group->button_descriptor.level_button_id) : LevelId();
}

LevelId CampaignGraphGroups::group_id(LevelId level_id) const
{
    const ChapterGroupLevel v = parse_level_id3(level_id);
    return make_group_id(v.chapter, v.group);
}

std::vector<LevelId> CampaignGraphGroups::group_levels_ids(LevelId group_id) const
{
    std::vector<LevelId> ids;
    // A group id has two numbers, so the two-number parser is used and the group's index arrives
    // in the field called `level`.
    const ChapterLevel v = parse_level_id2(group_id);
    const GraphGroupDescriptor* group = find_group(v.chapter, v.level);
    // find_group has already reported the unknown group, so nothing more is reported here.
    if (!group)
        return ids;
    for (std::size_t l = 0; l < group->button_descriptor.group_descriptor.levels.size(); ++l)
        ids.push_back(make_level_id(v.chapter, v.level, static_cast<int>(l)));
    return ids;
}

}  // namespace kovra::game::core
