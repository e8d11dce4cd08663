// Feeds arbitrary text to the level readers as a level's description ("<level>.xml", read
// through the pack layer as a level start reads it): a game starts the level over it, which
// reads its windows, planes, places, dynamic objects and play parameters, runs the marking's
// checks and fills the places. A damaged description must end that level with an error, never
// crash, leak or allocate what it merely claims.

#include "logic/testing/game_fixture.h"

#include "base/fuzz/input_pak.h"
#include "base/log/log_settings.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace {

constexpr const char* k_fuzz_level = "fuzz/level";

kovra::fuzz::InputPak& level_input_pak()
{
    static kovra::fuzz::InputPak pak(std::string(k_fuzz_level) + ".xml");
    return pak;
}

using namespace kovra::game::logic;

// Hands the game the level, the readers' object records and a bus; draws nothing.
class FuzzLevelCreator final : public GameCreator {
public:
    FuzzLevelCreator(GamePacketSender& bus, kovra::game::core::ObjsDataReader& reader)
        : m_manager(std::make_shared<ObjsDataManager>(reader.data())), m_reader(reader), m_bus(bus)
    {
    }
    std::shared_ptr<Mission> new_mission() override { return std::make_shared<Mission>(); }
    GameCallbacks::ObjAdded obj_added_func() override { return nullptr; }
    GameCallbacks::ObjRenderer obj_renderer_func() override { return nullptr; }
    GameCallbacks::ObjRemoved obj_removed_func() override { return nullptr; }
    GamePacketSender* action_bus() override { return &m_bus; }
    GameCallbacks::CursorPosition cursor_position_func() override { return nullptr; }
    GameCallbacks::ObjShape obj_shape_func() override { return nullptr; }
    GameCallbacks::ImageParams image_params_func() override
    {
        return [](const std::string&) { return ObjDrawingImageParams({10.0f, 10.0f}, {0.5f, 0.5f}); };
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
    std::shared_ptr<ObjsDataManager> objs_data_manager() override { return m_manager; }
    CampaignProgressData* campaign_data() override { return &m_campaign; }
    std::string level_path() override { return k_fuzz_level; }

private:
    std::shared_ptr<ObjsDataManager> m_manager;
    kovra::game::core::ObjsDataReader& m_reader;
    GamePacketSender& m_bus;
    testing::FakeCampaignData m_campaign;
};

}  // namespace

// Nothing is logged: every damaged input would add its lines.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    testing::use_default_config();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    level_input_pak().set_input(data, size);
    GamePacketSender bus;
    const GamePacketConnection answers = answer_sender_requests(bus);
    kovra::game::core::ObjsDataReader reader;
    FuzzLevelCreator creator(bus, reader);
    Game game;
    try {
        game.start(creator);
        (void)game.objects().size();
    } catch (const std::exception&) {
        // the level ends, saying why
    }
    game.reset();
    return 0;
}
