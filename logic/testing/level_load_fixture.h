#pragma once
// A game that loads levels from files: its creator hands out the level path, object data
// shared with a real object data reader (which registers the levels' dynamic objects and state
// presentations), image sizes derived from the presentation's name, object shapes the test
// sets, and a real bus. Static objects are registered in code.

#include "logic/game/game.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/testing/action_outbox.h"
#include "logic/game/mission.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/level_files.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

class LoadingCreator final : public GameCreator {
public:
    LoadingCreator(GamePacketSender& bus, core::ObjsDataReader& reader)
        : manager(std::make_shared<ObjsDataManager>(reader.data())), m_reader(reader),
          m_outbox(bus, [this](const GameAction& action) { posted.push_back(action.id()); })
    {
    }

    std::shared_ptr<Mission> new_mission() override { return std::make_shared<Mission>(); }
    GameCallbacks::ObjAdded obj_added_func() override { return nullptr; }
    GameCallbacks::ObjRenderer obj_renderer_func() override { return nullptr; }
    GameCallbacks::ObjRemoved obj_removed_func() override { return nullptr; }
    GamePacketSender* action_bus() override { return m_outbox.bus(); }
    GameCallbacks::CursorPosition cursor_position_func() override { return nullptr; }
    GameCallbacks::ObjShape obj_shape_func() override { return obj_shape; }
    // An image as wide as its name is long and 10 high, anchored at its middle.
    GameCallbacks::ImageParams image_params_func() override
    {
        return [](const std::string& name) {
            return ObjDrawingImageParams({static_cast<float>(name.size()), 10.0f}, {0.5f, 0.5f});
        };
    }
    GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override
    {
        return [this](const std::string& level, const std::string& element) {
            return m_reader.register_dyn_obj_data(level, element);
        };
    }
    GameCallbacks::RegisterStatePresentation register_state_presentation_func() override
    {
        return [this](const std::string& obj, const std::string& level, const std::string& element) {
            return m_reader.register_state_presentation(obj, level, element);
        };
    }
    std::shared_ptr<ObjsDataManager> objs_data_manager() override { return manager; }
    CampaignProgressData* campaign_data() override { return &campaign; }
    std::string level_path() override { return path; }

    std::shared_ptr<ObjsDataManager> manager;
    std::string path;
    GameCallbacks::ObjShape obj_shape;  // none: the objects have no shape
    std::vector<GameActionId> posted;
    FakeCampaignData campaign;

private:
    core::ObjsDataReader& m_reader;
    ActionOutbox m_outbox;
};

struct LoadingGame {
    LoadingGame()
    {
        use_default_config();
        answer_sender_requests(bus);
    }
    void start(const std::string& level_path)
    {
        creator.path = level_path;
        game.start(creator);
    }
    // A static object showing one presentation, which carries the title key when one is given.
    void add_static(const std::string& name, const std::string& presentation, const std::string& title_key = {})
    {
        auto p = std::make_shared<PresentationData>();
        p->id = BasicStrDup<char>(presentation);
        p->title_key = BasicStrDup<char>(title_key);
        reader.add_presentation_data(p);
        auto data = std::make_shared<StaticObjData>();
        data->name = BasicStrDup<char>(name);
        data->states.push_back({BasicStrDup<char>(presentation), {}});
        reader.add_obj_data(data);
    }

    LevelFiles files;
    GamePacketSender bus;
    core::ObjsDataReader reader;
    LoadingCreator creator{bus, reader};
    Game game;
};

}  // namespace kovra::game::logic::testing
