#pragma once
// What the campaign tests share: the small campaign files beside the tests, a recording
// action poster, a stand-in common skin, playing whole levels, and saving a progress.

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/actions/game_action_poster.h"
#include "core/skin/skin_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core::testing {

inline std::string fixture_path(const std::string& name)
{
    return (std::filesystem::path(KOVRA_SOURCE_DIR) / "core" / "tests" / "data" / name).string();
}

inline corvel::XmlAttributesReader fixture_table(const std::string& name)
{
    corvel::XmlAttributesReader table;
    EXPECT_TRUE(table.load(fixture_path(name))) << name;
    return table;
}

struct RecordingPoster : GameActionPoster {
    void post_action(GameActionId action_id) override { posted.push_back(action_id); }
    std::vector<GameActionId> posted;
};

struct FakeSkin : SkinValues {
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        return path == "menu/game" && attribute == "score_initial" ? score_initial : 0;
    }
    std::string language_data_path(const std::string& path) const override { return language_path(path); }

    int score_initial = 0;
    std::function<std::string(const std::string&)> language_path = [](const std::string&) { return std::string(); };
};

// Installs the skin for the test's duration.
class SkinScope {
public:
    explicit SkinScope(const SkinValues& skin) { set_common_skin_values(&skin); }
    ~SkinScope() { set_common_skin_values(nullptr); }
    SkinScope(const SkinScope&) = delete;
    SkinScope& operator=(const SkinScope&) = delete;
};

// A new progress of the campaign's kind, bound and initialised as for a new player.
inline std::unique_ptr<CampaignProgressBase> new_progress(const CampaignBase& campaign, GameActionPoster* poster)
{
    auto progress = campaign.create_progress();
    EXPECT_TRUE(progress->bind_campaign(&campaign, poster));
    progress->init(&campaign);
    return progress;
}

// Plays every action of the level as the campaign flow does: start, each action, end.
inline void play_level(CampaignProgressBase& progress, const CampaignBase& campaign, LevelId id)
{
    progress.start_level(id);
    const auto count = static_cast<std::uint32_t>(campaign.level_actions(id).size());
    for (std::uint32_t i = 0; i < count; ++i) {
        progress.begin_level_action(id, i);
        progress.finish_level_action(id, i);
    }
    progress.end_level(id);
}

inline std::vector<std::string> texts(const std::vector<LevelId>& ids)
{
    std::vector<std::string> out;
    for (LevelId id : ids)
        out.push_back(id.str());
    return out;
}

// Writes the progress as an object and reads it back through its factory.
inline std::unique_ptr<CampaignProgressBase> save_and_load(const CampaignProgressBase& progress)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_object(&progress);
    io::IStream in(&buffer);
    in.set_flags(out.flags());
    return std::unique_ptr<CampaignProgressBase>(in.read_object<CampaignProgressBase>());
}

// Everything of the base part.
inline void expect_same_base(CampaignProgressBase& a, CampaignProgressBase& b)
{
    EXPECT_EQ(a.level_id_curr(), b.level_id_curr());
    EXPECT_EQ(a.total_time(), b.total_time());
    EXPECT_EQ(a.items(0), b.items(0));
    EXPECT_EQ(a.counter(0), b.counter(0));
    EXPECT_EQ(a.fouls_left(0), b.fouls_left(0));
    EXPECT_EQ(a.score(1), b.score(1));
    EXPECT_EQ(a.score(2), b.score(2));
    EXPECT_EQ(a.completed_actions(), b.completed_actions());
}

}  // namespace kovra::game::core::testing
