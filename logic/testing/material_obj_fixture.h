/*
 * Runs a real Game in memory for object tests. LevelGame owns the bus, a LevelCreator and the
 * game; its start() passes the creator to the game, which gets its callbacks, object registry and
 * campaign data from there. The cursor and shape callbacks read the creator's public fields when
 * called, so a test steers the game by assigning those fields. Actions come back through the
 * outbox as copies in posted, which start() empties last.
 */
#pragma once
// A started game for the material object tests: object data and presentations registered in
// code, a fixed shape for every object, a real bus behind the game's bus, the player's items
// in memory and the actions posted.

#include "logic/game/game.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/testing/action_outbox.h"
#include "logic/objects/material_obj.h"
#include "logic/game/mission.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/geometry/shape.h"
#include "logic/testing/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

// Gives back the two boxes it was built with. No point ever counts as inside, so a hit test that
// asks contains() finds nothing here, and image points map to level points unchanged.
class FixedShape final : public Shape {
public:
    FixedShape(math::Rect2<float> bounding, math::Rect2<float> visible) : m_bounding(bounding), m_visible(visible) {}
    bool is_ready() const override { return true; }
    math::Rect2<float> bounding_box() const override { return m_bounding; }
    math::Rect2<float> visible_box() const override { return m_visible; }
    bool contains(math::Point2f) const override { return false; }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override {}

private:
    math::Rect2<float> m_bounding, m_visible;
};

class LevelCreator final : public GameCreator {
public:
    explicit LevelCreator(GamePacketSender& bus)
        : m_outbox(bus, [this](const GameAction& action) { posted.push_back(std::make_shared<GameAction>(action)); })
    {
    }

    std::shared_ptr<Mission> new_mission() override { return std::make_shared<Mission>(); }
    GameCallbacks::ObjAdded obj_added_func() override { return nullptr; }
    GameCallbacks::ObjRenderer obj_renderer_func() override { return nullptr; }
    GameCallbacks::ObjRemoved obj_removed_func() override { return nullptr; }
    GamePacketSender* action_bus() override { return m_outbox.bus(); }
    GameCallbacks::CursorPosition cursor_position_func() override
    {
        return [this] { return cursor; };
    }
    GameCallbacks::ObjShape obj_shape_func() override
    {
        // Every object gets the same Shape instance. The member is read on each call, so assigning
        // shape after the start changes what the next call returns.
        return [this](const MaterialObj&) { return shape; };
    }
    GameCallbacks::ImageParams image_params_func() override { return nullptr; }
    GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override { return nullptr; }
    GameCallbacks::RegisterStatePresentation register_state_presentation_func() override { return nullptr; }
    std::shared_ptr<ObjsDataManager> objs_data_manager() override { return manager; }
    CampaignProgressData* campaign_data() override { return &campaign; }
    std::string level_path() override { return minimal_level_path(); }

    std::shared_ptr<ObjsDataManager> manager = std::make_shared<ObjsDataManager>();
    // The boxes differ so a test can tell which one was used: the bounding box is 40 by 40 with
    // its centre at (120, 70), the visible one 21 by 21 with its centre at (120.5, 70.5).
    std::shared_ptr<Shape> shape = std::make_shared<FixedShape>(math::Rect2<float>(100, 50, 140, 90),
                                                                math::Rect2<float>(110, 60, 131, 81));
    std::vector<std::shared_ptr<GameAction>> posted;
    FakeCampaignData campaign;
    math::Point2f cursor{0, 0};

private:
    // Declared last so that posted exists before the outbox can call back into it, and still
    // exists while the outbox is destroyed. The callback holds this, so the creator must stay at
    // one address.
    ActionOutbox m_outbox;
};

struct LevelGame {
    LevelGame()
    {
        answer_sender_requests(bus);
    }
    void start()
    {
        game.start(creator);
        drop_rule_objs(game);
        game.set_tasks_list(nullptr);  // the level's empty task would complete the mission at once
        creator.posted.clear();
    }
    // The presentation registered under the id, registered anew when it is not.
    PresentationData& presentation(const char* id)
    {
        // Indexing adds an empty entry for a new id, which is then filled. A second call with the
        // same id returns the same object, so edits add up instead of starting over.
        auto& p = creator.manager->data()->presentations[BasicStrDup<char>(std::string(id))];
        if (!p) {
            p = std::make_shared<PresentationData>();
            p->id = BasicStrDup<char>(std::string(id));
        }
        return *p;
    }
    // The name is the key, so it must be set before the call; registering the same name again
    // replaces the earlier data.
    void register_data(const std::shared_ptr<ObjData>& data) { creator.manager->data()->objs[data->name] = data; }
    // The ids of the actions posted since start, in order.
    std::vector<GameActionId> posted_ids() const
    {
        std::vector<GameActionId> ids;
        for (const auto& action : creator.posted)
            ids.push_back(action->id());
        return ids;
    }

    // The order matters: the creator is built from the bus, and the game is destroyed first, while
    // the creator its callbacks point into is still alive.
    GamePacketSender bus;
    LevelCreator creator{bus};
    Game game;
};

}  // namespace kovra::game::logic::testing
