#pragma once
// The campaign description: the read-only model of "campaign.xml" built once per run. Each
// kind (graph, random level, graph groups) derives from CampaignBase and the interfaces
// below, owns its chapters and makes the progress objects of its kind.

#include "base/log/report.h"
#include "core/campaign/level_action_descriptor.h"
#include "core/campaign/level_id.h"
#include "base/base_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {

class CampaignProgressBase;

// Score prize range of the objects of one score group.
struct ScoreGroup {
    int low = 0;
    int high = 0;
};

class CampaignBase {
public:
    virtual ~CampaignBase();
    CampaignBase(const CampaignBase&) = delete;
    CampaignBase& operator=(const CampaignBase&) = delete;

    // A new empty progress of this kind; the caller owns it.
    [[nodiscard]] virtual std::unique_ptr<CampaignProgressBase> create_progress() const = 0;
    // Every level id: chapters, then their levels (or groups and their levels) in index order.
    [[nodiscard]] virtual std::vector<LevelId> levels_ids() const = 0;
    // The level's actions; an id that names no level is reported and gives an empty list.
    [[nodiscard]] virtual const LevelActions& level_actions(LevelId level_id) const = 0;
    // The id's first number, unchecked.
    [[nodiscard]] virtual int chapter_index(LevelId level_id) const = 0;

    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] unsigned int num_fouls_for_level() const { return m_num_fouls_for_level; }
    [[nodiscard]] const std::vector<ScoreGroup>& score_groups() const { return m_score_groups; }

protected:
    // Reads the fouls per level and the score groups of the table.
    CampaignBase(int type, const corvel::XmlAttributesReader& table);

    // The shared empty answer of out-of-range lookups.
    static const LevelActions& empty_actions();

private:
    int m_type = 0;
    unsigned int m_num_fouls_for_level = 0;
    std::vector<ScoreGroup> m_score_groups;
};

// Reads chapters "campaign/chapter0", "campaign/chapter1", ... until the first that does not load.
template <class Chapter>
std::vector<Chapter> read_chapters(const corvel::XmlAttributesReader& table)
{
    std::vector<Chapter> chapters;
    for (unsigned int n = 0;; ++n) {
        Chapter chapter(n);
        if (!chapter.load(table, "campaign/chapter" + std::to_string(n)))
            break;
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// Reads a chapter's levels "<key>/level0", "<key>/level1", ... while the level has a
// "@level_button_id"; read_level(level_key) makes one level.
template <class Level, class Table, class ReadLevel>
std::vector<Level> read_chapter_levels(const Table& table, const std::string& key, ReadLevel read_level)
{
    std::vector<Level> levels;
    for (int m = 0;; ++m) {
        const std::string level_key = key + "/level" + std::to_string(m);
        if (!table.exists(level_key + "/@level_button_id"))
            break;
        levels.push_back(read_level(level_key));
    }
    return levels;
}

// The level a "chapter;level" id names in chapters with a `levels` list; null, with the
// expectation text reported, when the chapter or the level is out of range.
template <class Chapter>
auto find_chapter_level(const std::vector<Chapter>& chapters, LevelId level_id, const char* expectation)
    -> decltype(&chapters.front().levels.front())
{
    const ChapterLevel v = parse_level_id2(level_id);
    const auto chapter = static_cast<std::size_t>(v.chapter);  // a negative number is out of range
    const auto level = static_cast<std::size_t>(v.level);
    if (!(chapter < chapters.size() && level < chapters[chapter].levels.size())) {
        report_expectation(expectation);
        return nullptr;
    }
    return &chapters[chapter].levels[level];
}

// The ids "chapter;level" of every level, chapter by chapter (chapters with a `levels` list).
template <class Chapter>
std::vector<LevelId> chapter_level_ids(const std::vector<Chapter>& chapters)
{
    std::vector<LevelId> ids;
    for (std::size_t c = 0; c < chapters.size(); ++c)
        for (std::size_t l = 0; l < chapters[c].levels.size(); ++l)
            ids.push_back(make_level_id(static_cast<int>(c), static_cast<int>(l)));
    return ids;
}

namespace campaign {

class CampaignButtonsInterface {
public:
    virtual ~CampaignButtonsInterface() = default;
    // The button id of the level on the campaign map (graph groups: of its group); an id
    // that names no level is reported and gives the empty text.
    [[nodiscard]] virtual LevelId level_button_id(LevelId level_id) const = 0;
};

class CampaignLevelsGroupInterface {
public:
    virtual ~CampaignLevelsGroupInterface() = default;
    // The group of a level, "c; g", unchecked.
    [[nodiscard]] virtual LevelId group_id(LevelId level_id) const = 0;
    // The ids of the group's levels in index order; an unknown group is reported, empty list.
    [[nodiscard]] virtual std::vector<LevelId> group_levels_ids(LevelId group_id) const = 0;
};

}  // namespace campaign
}  // namespace kovra::game::core
