#pragma once
// A game started by a creator that records what it is asked for, with a real bus behind the
// bus it hands out, a player's items in memory and the ids of every action the game posted.

#include "base/config/config_store.h"
#include "core/campaign/campaign_progress_data.h"
#include "logic/game/game.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game_creator.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/testing/action_outbox.h"
#include "logic/game/mission.h"
#include "logic/objects/obj.h"
#include "logic/testing/minimal_level.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

class FakeCampaignData final : public CampaignProgressData {
public:
    const std::vector<ProgressItem>& items(std::uint32_t) const override { return m_items; }
    void add_item(std::uint32_t, PooledName name) override
    {
        for (ProgressItem& item : m_items)
            if (item.name == name)
                return void(++item.count);
        m_items.push_back({name, 1});
    }
    bool remove_item(std::uint32_t, PooledName name) override
    {
        const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ProgressItem& i) { return i.name == name; });
        if (it == m_items.end())
            return false;
        if (--it->count == 0)
            m_items.erase(it);
        return true;
    }
    std::uint32_t counter(std::uint32_t) const override { return 0; }
    std::uint32_t add_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t reduce_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t fouls_left(std::uint32_t) const override { return fouls; }
    std::uint32_t add_fouls_left(std::uint32_t, std::uint32_t) override { return fouls; }
    std::uint32_t reduce_fouls_left(std::uint32_t, std::uint32_t) override { return fouls; }
    std::int32_t score(std::uint32_t) const override { return 0; }
    void inc_score(std::int32_t, std::uint32_t) override {}
    void dec_score(std::int32_t, std::uint32_t) override {}

    std::uint32_t fouls = 3;

private:
    std::vector<ProgressItem> m_items;
};

// Records each slot it is asked for, and every call of the callbacks it hands out.
class RecordingCreator final : public GameCreator {
public:
    RecordingCreator(GamePacketSender& bus, std::vector<std::string>& events)
        : m_events(events), m_outbox(bus, [this](const GameAction& action) { posted.push_back(action.id()); })
    {
    }

    std::shared_ptr<Mission> new_mission() override { return slot(1), std::make_shared<Mission>(); }
    GameCallbacks::ObjAdded obj_added_func() override
    {
        slot(2);
        return [this](const std::weak_ptr<Obj>&) { m_events.push_back("added"); };
    }
    GameCallbacks::ObjRenderer obj_renderer_func() override { return slot(3), nullptr; }
    GameCallbacks::ObjRemoved obj_removed_func() override
    {
        slot(4);
        return [this](const std::weak_ptr<Obj>& obj) {
            m_events.push_back(obj.expired() ? "removed expired" : "removed");
        };
    }
    GamePacketSender* action_bus() override { return slot(5), m_outbox.bus(); }
    GameCallbacks::CursorPosition cursor_position_func() override
    {
        slot(6);
        return [] { return math::Point2f(3, 4); };
    }
    GameCallbacks::ObjShape obj_shape_func() override { return slot(7), nullptr; }
    GameCallbacks::ImageParams image_params_func() override
    {
        slot(8);
        return [](const std::string& name) {
            return ObjDrawingImageParams({static_cast<float>(name.size()), 1}, {0, 0});
        };
    }
    GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override { return slot(9), nullptr; }
    GameCallbacks::RegisterStatePresentation register_state_presentation_func() override { return slot(10), nullptr; }
    std::shared_ptr<ObjsDataManager> objs_data_manager() override { return slot(11), objs_data; }
    CampaignProgressData* campaign_data() override { return slot(12), &campaign; }
    std::string level_path() override { return slot(13), minimal_level_path(); }

    std::shared_ptr<ObjsDataManager> objs_data;
    std::vector<int> slots;
    std::vector<GameActionId> posted;
    FakeCampaignData campaign;

private:
    void slot(int n) { slots.push_back(n); }
    std::vector<std::string>& m_events;
    ActionOutbox m_outbox;
};

// Records its steps into a shared event list, under its name.
class NamedObj : public Obj {
public:
    NamedObj(std::string name, std::vector<std::string>& events) : m_name(std::move(name)), m_events(events) {}
    void on_update(float) override
    {
        m_events.push_back(m_name + " update");
        if (on_update_do)
            on_update_do(*this);
    }
    void on_attach() override { m_events.push_back(m_name + " attach"); }
    void on_detach() override { m_events.push_back(m_name + " detach"); }

    std::function<void(NamedObj&)> on_update_do;

private:
    std::string m_name;
    std::vector<std::string>& m_events;
};

// The application configuration emptied, so every configured value holds its default.
inline void use_default_config()
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    (void)store.load_values();
}

// Drops the objects that the start of a new level adds on its own (the bonus objects and the
// persons manager), so that a test sees only the objects it adds itself.
inline void drop_rule_objs(Game& game)
{
    for (const auto& obj : game.objects())
        game.remove_obj(obj.get());
    game.remove_marked_objs();
}

// A started game whose bus answers `game_packet_sender_request` with itself, under the default configuration,
// without the objects the start added on its own.
struct StartedGame {
    explicit StartedGame(std::shared_ptr<ObjsDataManager> objs_data = nullptr)
    {
        use_default_config();
        creator.objs_data = std::move(objs_data);
        answer_sender_requests(bus);
        game.start(creator);
        drop_rule_objs(game);
        game.set_tasks_list(nullptr);  // the level's empty task would complete the mission at once
        events.clear();
        creator.posted.clear();
    }
    std::shared_ptr<NamedObj> add(const std::string& name)
    {
        auto obj = std::make_shared<NamedObj>(name, events);
        game.add_obj(obj);
        return obj;
    }

    GamePacketSender bus;
    std::vector<std::string> events;
    RecordingCreator creator{bus, events};
    Game game;
};

}  // namespace kovra::game::logic::testing
