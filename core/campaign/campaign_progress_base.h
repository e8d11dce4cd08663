#pragma once
// A player's way through the campaign: the level being played, each level's record, the
// items, fouls left, scores and the level actions completed. The campaign flow drives it
// (start and end levels, begin and finish level actions); the game rules see it as
// kovra::game::logic::CampaignProgressData. Each campaign kind derives from it, keeps the
// table of level records and decides which chapter and levels come next.
// Saved inside the player's profile: each kind's save writes its version byte, then this
// base part (save/load here), then its own table.

#include "base/io/object.h"
#include "core/campaign/campaign_progress_data.h"
#include "core/actions/game_action_id.h"
#include "core/campaign/level_id.h"
#include "core/campaign/level_info.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kovra::game::core {

class CampaignBase;
class ChapterDescriptor;
class GameActionPoster;

struct CompletedAction {
    LevelId level_id;
    std::uint32_t action_index = 0;

    friend bool operator==(const CompletedAction&, const CompletedAction&) = default;
};

class CampaignProgressBase : public io::Object, public logic::CampaignProgressData {
public:
    CampaignProgressBase() = default;
    CampaignProgressBase(const CampaignProgressBase&) = default;  // shares campaign and poster
    CampaignProgressBase& operator=(const CampaignProgressBase&) = default;
    ~CampaignProgressBase() override;

    // The base part of the stored form. A level id read that is not a valid id fails the stream.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Binds the campaign and resets everything but the poster; kinds also empty their table.
    virtual void init(const CampaignBase* campaign);
    virtual void start_level(LevelId level_id);
    // Posts game action `score_changed`, then clear_level.
    virtual void end_level(LevelId level_id);
    virtual void clear_level(LevelId level_id);
    virtual void begin_level_action(LevelId level_id, std::uint32_t action_index);
    // Marks one action of the level done; posts game action `campaign_progress_moved` when no level is left to play.
    virtual void finish_level_action(LevelId level_id_base, std::uint32_t action_index);

    // The chapter that still holds a level to play; null when none is left.
    [[nodiscard]] virtual const ChapterDescriptor* current_chapter() = 0;
    // The level ids the player may start now.
    [[nodiscard]] virtual std::vector<LevelId> available_levels() = 0;
    [[nodiscard]] virtual std::uint32_t level_action_curr_index(LevelId level_id) = 0;
    // The level's record, created on first use.
    virtual LevelInfo& level_info(LevelId level_id) = 0;
    // Whether the bound campaign is of this progress's kind.
    [[nodiscard]] virtual bool campaign_type_matches() const = 0;

    // Stores both (neither owned) and answers campaign_type_matches.
    bool bind_campaign(const CampaignBase* campaign, GameActionPoster* packets_sender);
    // Lets the campaign and the sender go (their owner is going), without asking the type.
    void unbind_campaign()
    {
        m_campaign = nullptr;
        m_packets_sender = nullptr;
    }
    // The bound campaign; null is reported as "m_campaign".
    [[nodiscard]] const CampaignBase* campaign() const;
    [[nodiscard]] LevelId level_id_curr() const { return m_level_id_curr; }
    // Adds seconds of play to the campaign and to the level being played.
    void add_time(float seconds);

    [[nodiscard]] float total_time() const { return m_total_time; }
    [[nodiscard]] const std::vector<CompletedAction>& completed_actions() const { return m_completed_actions; }
    // A new campaign may start with the actions an earlier one completed (as the skin says).
    void set_completed_actions(std::vector<CompletedAction> actions) { m_completed_actions = std::move(actions); }
    // Takes from a later state of this progress the level's actions played since this one was
    // taken (its next action, its completion, its completed actions), and nothing else: a level
    // put back as it was when it started keeps what the player already finished of it.
    void keep_played_actions(LevelId level_id, CampaignProgressBase& later);

    // CampaignProgressData. Counters stop at 0 (and at the top) instead of wrapping.
    [[nodiscard]] const std::vector<logic::ProgressItem>& items(std::uint32_t) const override { return m_items; }
    void add_item(std::uint32_t, logic::PooledName name) override;
    bool remove_item(std::uint32_t, logic::PooledName name) override;
    [[nodiscard]] std::uint32_t counter(std::uint32_t) const override { return m_counter; }
    std::uint32_t add_counter(std::uint32_t, std::uint32_t n) override;
    std::uint32_t reduce_counter(std::uint32_t, std::uint32_t n) override;
    [[nodiscard]] std::uint32_t fouls_left(std::uint32_t) const override { return m_fouls_left; }
    std::uint32_t add_fouls_left(std::uint32_t, std::uint32_t n) override;
    std::uint32_t reduce_fouls_left(std::uint32_t, std::uint32_t n) override;
    [[nodiscard]] std::int32_t score(std::uint32_t kind) const override;
    void inc_score(std::int32_t amount, std::uint32_t kind) override;
    void dec_score(std::int32_t amount, std::uint32_t kind) override;

protected:
    // A record for ids no table may hold (negative or too large numbers): reported by the
    // caller, fresh on every call, never stored.
    LevelInfo& scratch_level_info();
    // Adds to the current level's score; reports when no level is being played.
    void add_level_score(std::int32_t amount);

private:
    void post(GameActionId action_id);

    const CampaignBase* m_campaign = nullptr;
    GameActionPoster* m_packets_sender = nullptr;
    LevelId m_level_id_curr;
    float m_total_time = 0.0f;
    std::vector<logic::ProgressItem> m_items;
    std::uint32_t m_counter = 0;
    std::uint32_t m_fouls_left = 0;
    std::int32_t m_score = 0;
    std::int32_t m_total_score = 0;
    std::vector<CompletedAction> m_completed_actions;
    LevelInfo m_scratch;
};

// Reads a level id of the stored form: empty, or valid by is_valid_level_id (else the stream
// fails, naming the fault). Assigned only when read whole and valid.
void read_level_id(io::IStream& in, LevelId& id);
void write_level_id(io::OStream& out, LevelId id);

}  // namespace kovra::game::core
