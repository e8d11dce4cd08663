#pragma once
// Everything the game keeps for one player besides the name: the id that names the player's
// save folders, the campaign progress, statistics, tutorial lessons, remembered dialogue
// texts, trophies and the markers of the menus. It is the profile property that travels with
// the player in the profiles file; the session gives it the game-action registry and checks
// it against the campaign when the campaign is built.

#include "core/player/profile_property.h"
#include "core/player/stats_record.h"

#include "base/math/point2.h"

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::core {

class CampaignBase;
class CampaignProgressBase;
class GameActionPoster;

class CampaignPlayer : public ProfileProperty {
public:
    struct LessonState {
        bool shown = false;
        std::int32_t count = 0;

        friend bool operator==(const LessonState&, const LessonState&) = default;
    };
    // Per game mode; a failed mission sets the first five members to 0.
    struct ModeRecord {
        std::int32_t first = 0;
        std::int32_t second = 0;
        std::int32_t third = 0;
        bool fourth = true;
        bool fifth = true;
        std::vector<std::uint32_t> list;

        friend bool operator==(const ModeRecord&, const ModeRecord&) = default;
    };
    // A trophy bought, by its identity in the trophy room.
    struct TrophyKey {
        std::int32_t chapter = 0;
        std::int32_t slot = 0;
        std::int32_t index = 0;

        friend auto operator<=>(const TrophyKey&, const TrophyKey&) = default;
    };
    using LessonStates = std::vector<LessonState>;

    static constexpr std::uint8_t kVersion = 2;

    CampaignPlayer() = default;
    // Copies every field; the progress is shared.
    CampaignPlayer(const CampaignPlayer&) = default;
    CampaignPlayer& operator=(const CampaignPlayer&) = default;

    void save(io::OStream& out) const override;
    // Reads any version up to the current one. A stored id that is not 32 characters of the
    // id table is replaced by a fresh id (logged), so that it never names a foreign folder;
    // a game mode other than 0 or 1 throws, as damage.
    void load(io::IStream& in) override;

    // The id, followed by "S" when the mode is not 0; the id is made on first request.
    [[nodiscard]] std::string id();
    // The id as stored (no "S"; empty until made).
    [[nodiscard]] const std::string& stored_id() const { return m_id; }

    // Not owned; the session's.
    void set_game_actions(GameActionPoster* game_actions) { m_game_actions = game_actions; }
    [[nodiscard]] GameActionPoster* game_actions() const { return m_game_actions; }
    [[nodiscard]] const CampaignBase* campaign() const { return m_campaign; }

    // Starts the campaign anew: a fresh progress of the campaign's kind (keeping the completed
    // actions when the common skin says so), no remembered texts or trophies, one "torch".
    void init_campaign(const CampaignBase* campaign);
    // Binds the progress to the campaign; when it is of another kind, starts anew and answers
    // false.
    bool check_campaign(const CampaignBase* campaign);

    [[nodiscard]] bool marker_set() const { return m_mode == 0 && m_marker_set; }
    void set_marker_set(bool set);
    [[nodiscard]] const math::Point2<int>& marker_point() const { return m_marker_point; }
    void set_marker_point(math::Point2<int> point);

    [[nodiscard]] const LessonStates& tutor_lessons() const { return m_tutor_lessons; }
    void set_tutor_lessons(const LessonStates& lessons) { m_tutor_lessons = lessons; }
    [[nodiscard]] bool lesson_shown(std::uint32_t lesson) const;
    [[nodiscard]] std::int32_t lesson_count(std::uint32_t lesson) const;
    void set_lesson_shown(std::uint32_t lesson);
    LessonState& count_lesson(std::uint32_t lesson);

    void remember_text(const std::string& text) { m_remembered_texts.insert(text); }
    [[nodiscard]] const std::set<std::string>& remembered_texts() const { return m_remembered_texts; }
    void add_trophy(TrophyKey key) { m_trophies.push_back(key); }
    [[nodiscard]] const std::vector<TrophyKey>& trophies() const { return m_trophies; }

    [[nodiscard]] const std::shared_ptr<CampaignProgressBase>& progress() const { return m_progress; }
    void set_progress(std::shared_ptr<CampaignProgressBase> progress) { m_progress = std::move(progress); }

    [[nodiscard]] std::uint32_t mode() const { return m_mode; }
    void set_mode(std::uint32_t mode) { m_mode = mode; }
    [[nodiscard]] bool mode_choice() const { return m_mode_choice; }
    void set_mode_choice(bool choice) { m_mode_choice = choice; }
    [[nodiscard]] std::uint8_t flag() const { return m_flag; }

    // The general statistics record, the named ones and the record of a mode (0 or 1).
    [[nodiscard]] StatsRecord& stats() { return m_stats; }
    [[nodiscard]] StatsTable& named_stats() { return m_named_stats; }
    [[nodiscard]] ModeRecord& mode_record(std::uint32_t mode) { return m_mode_records.at(mode); }
    [[nodiscard]] const ModeRecord& mode_record(std::uint32_t mode) const { return m_mode_records.at(mode); }

    // The blocks no part of the game reads: stored, loaded and copied as they are.
    using BlockA = std::array<std::array<std::uint32_t, 3>, 24>;
    using BlockB = std::array<std::uint32_t, 24>;
    [[nodiscard]] BlockA& block_a() { return m_block_a; }
    [[nodiscard]] BlockB& block_b() { return m_block_b; }
    [[nodiscard]] float& real_value() { return m_real_value; }
    [[nodiscard]] std::array<std::uint32_t, 3>& triple() { return m_triple; }

private:
    void read_trophies(io::IStream& in, std::uint8_t version);

    const CampaignBase* m_campaign = nullptr;
    GameActionPoster* m_game_actions = nullptr;
    std::uint8_t m_flag = 1;
    std::string m_id;
    bool m_marker_set = false;
    math::Point2<int> m_marker_point{0, 0};
    std::array<StatsRecord, 2> m_mode_stats{};
    StatsRecord m_stats;
    StatsTable m_named_stats;
    std::uint32_t m_mode = 0;
    bool m_mode_choice = false;
    BlockA m_block_a{};
    std::array<ModeRecord, 2> m_mode_records{};
    BlockB m_block_b{};
    float m_real_value = 0.0f;
    std::array<std::uint32_t, 3> m_triple{};
    LessonStates m_tutor_lessons;
    std::set<std::string> m_remembered_texts;
    std::shared_ptr<CampaignProgressBase> m_progress;
    std::vector<TrophyKey> m_trophies;
};

}  // namespace kovra::game::core
