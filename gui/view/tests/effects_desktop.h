/*
 * Lets an effect run against a started game while what it hands to the desktop is kept for the
 * test to read. Renderers go into `added`, sounds into `sounds` and score into the recorder's
 * `credits`. Nothing here updates or draws an effect: the test does that itself, then looks at the
 * results through added_of, total and may_complete.
 */
#pragma once
// A desktop for the effect tests: a started game with its bus, the renderers the effects add,
// the mouse, the coins area and the score credited to the player.

#include "core/campaign/campaign_progress_data.h"
#include "gui/view/basic_renderer.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/testing/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// Only inc_score leaves a trace; the other changes are ignored and most queries answer with
// nothing or 0. Credits are kept one by one with their kind, and the score is their sum.
class ScoreRecorder final : public logic::CampaignProgressData {
public:
    const std::vector<logic::ProgressItem>& items(std::uint32_t) const override { return m_items; }
    void add_item(std::uint32_t, logic::PooledName) override {}
    bool remove_item(std::uint32_t, logic::PooledName) override { return false; }
    std::uint32_t counter(std::uint32_t) const override { return 0; }
    std::uint32_t add_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t reduce_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t fouls_left(std::uint32_t) const override { return ghosts; }
    std::uint32_t add_fouls_left(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t reduce_fouls_left(std::uint32_t, std::uint32_t) override { return 0; }
    std::int32_t score(std::uint32_t) const override { return total(); }
    void dec_score(std::int32_t, std::uint32_t) override {}
    void inc_score(std::int32_t amount, std::uint32_t kind) override { credits.push_back({amount, kind}); }
    [[nodiscard]] std::int32_t total() const
    {
        std::int32_t sum = 0;
        for (const auto& c : credits)
            sum += c.first;
        return sum;
    }
    std::vector<std::pair<std::int32_t, std::uint32_t>> credits;
    std::uint32_t ghosts = 0;  // the fouls left: the player's ghosts

private:
    std::vector<logic::ProgressItem> m_items;
};

class EffectsDesktop final : public DesktopContext {
public:
    logic::Game* game() const override { return &started.game; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) override { added.push_back(renderer); }
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return cache; }
    math::Point2<int> mouse_position() const override { return mouse; }
    logic::CampaignProgressData* campaign_progress() override { return &score; }
    math::Rect2<float> coins_area() const override { return area; }
    void play_sound(const std::string& path) override { sounds.push_back(path); }

    // `may_complete_mission` as the desktop asks it: true unless an effect still runs.
    [[nodiscard]] bool may_complete()
    {
        // The answer starts as true and a running effect turns it to false. The test shares the
        // object with the action, so it can read the answer after the send.
        auto answer = std::make_shared<logic::GameActionData_Bool>(true);
        auto action = logic::GameAction::with<logic::GameActionId::may_complete_mission>(answer);
        started.bus.send(action);
        return answer->value;
    }
    // For actions without data; one that carries data has to be sent on `started.bus`.
    void send(logic::GameActionId id)
    {
        logic::GameAction action(id);
        started.bus.send(action);
    }

    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> added_of() const
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& r : added)
            if (auto t = std::dynamic_pointer_cast<T>(r))
                out.push_back(t);
        return out;
    }

    // Mutable because game() is const yet hands out a pointer through which the game can be
    // changed.
    mutable logic::testing::StartedGame started;
    ObjVisualsCache cache;
    math::Point2<int> mouse{0, 0};
    math::Rect2<float> area{0.0f, 0.0f, 0.0f, 0.0f};
    ScoreRecorder score;
    // Shared ownership keeps a finished effect alive, and with it whatever it does on destruction.
    // Being declared after `started` and `score`, the list is destroyed before them, so effects
    // ending then still find the bus and the score.
    std::vector<std::shared_ptr<BasicGameRenderer>> added;
    std::vector<std::string> sounds;
};

}  // namespace kovra::game::gui::testing
