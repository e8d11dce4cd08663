#pragma once
// The demo level "forest" ready to be played by a logged-in player whose files live in a
// temporary user folder (KOVRA_DATA_HOME): a working folder with the level's texts and marking,
// a session with the common and the level's object data and the campaign built, the player "Ann"
// logged in, and a desktop stand-in that the simple game creator binds the game to.

#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "core/player/user_data_folder.h"
#include "gui/level/level_files.h"
#include "gui/level/simple_game_creator.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/level/level_marking.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/testing/action_outbox.h"
#include "logic/testing/level_files.h"
#include "logic/testing/marking_text.h"
#include "platform/random.h"
#include "platform/path_resolver.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// Every object of the level as a 40-pixel square at its position in its window.
class SquareShape final : public logic::Shape {
public:
    SquareShape(const logic::Game& game, const logic::MaterialObj& obj) : m_game(game), m_obj(obj) {}
    bool is_ready() const override { return true; }
    math::Rect2f bounding_box() const override { return box(); }
    math::Rect2f visible_box() const override { return box(); }
    bool contains(math::Point2f p) const override { return box().contains(p); }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override {}

    [[nodiscard]] math::Rect2f box() const
    {
        math::Point2f corner = m_obj.position.point();
        if (m_obj.position.window() < m_game.windows().size())
            corner = m_game.windows()[m_obj.position.window()].to_global(corner);
        return math::Rect2f(corner, 40.0f, 40.0f);
    }

private:
    const logic::Game& m_game;
    const logic::MaterialObj& m_obj;
};

// What the creator asks of the play desktop, recorded.
class CreatorDesktop final : public GameCreatorDesktop {
public:
    CreatorDesktop(core::Session& session, logic::GamePacketSender& bus, logic::Game& game)
        : m_session(&session), m_game(game),
          m_outbox(bus, [this](const logic::GameAction& action) { posted.push_back(action.id()); })
    {
    }

    void on_obj_added(const std::weak_ptr<logic::Obj>& obj) override { added.push_back(obj); }
    void on_obj_changed(logic::Obj& obj) override { changed.push_back(&obj); }
    logic::GamePacketSender* action_bus() override { return m_outbox.bus(); }
    math::Point2f mouse_position_f() const override { return mouse; }
    std::shared_ptr<logic::Shape> obj_shape_function(const logic::MaterialObj& obj) override
    {
        return std::make_shared<SquareShape>(m_game, obj);
    }
    logic::ObjDrawingImageParams presentation_image_params(const std::string& name) override
    {
        asked_params.push_back(name);
        return logic::ObjDrawingImageParams({40.0f, 40.0f}, {0.0f, 0.0f});
    }
    core::Session* session() const override { return m_session; }
    const LevelFiles& level_files() const override { return files; }

    void set_session(core::Session* session) { m_session = session; }

    LevelFiles files{"forest"};
    math::Point2f mouse{12.0f, 34.0f};
    std::vector<std::weak_ptr<logic::Obj>> added;
    std::vector<logic::Obj*> changed;
    std::vector<logic::GameActionId> posted;
    std::vector<std::string> asked_params;

private:
    core::Session* m_session;
    logic::Game& m_game;
    logic::testing::ActionOutbox m_outbox;
};

class ForestHome {
public:
    static constexpr const char* kLevel = "data/logic/levels/forest";
    // The hut at half size in two windows, where the forest's search for differences is played.
    static constexpr const char* kDifferencesLevel = "data/logic/levels/forest_differences";

    ForestHome()
    {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(KOVRA_GUI_SOURCE_DIR) / ".." / "data" / "logic";
        fs::create_directories(dir / "data");
        fs::copy(source, dir / "data" / "logic", fs::copy_options::recursive);
        for (const char* level : {kLevel, kDifferencesLevel})
            logic::testing::write_marking_from_text(std::string(level) + "_marking.txt", std::string(level) + ".dat");
        configure("");
        const std::string folder = core::user_data_folder("Kovra");
        profiles.load(folder + "saves\\profiles.dat");
        auto actions = std::make_unique<logic::SessionGameActions>();
        bus = &actions->sender();
        session = std::make_unique<core::SingleSession>(profiles, folder, std::move(actions),
                                                        std::make_shared<core::ObjsDataReader>());
        logic::answer_sender_requests(*bus);
        logic::GameAction skins(logic::GameActionId::skins_loaded);
        bus->send(skins);
        session->objs_data_reader()->read_common_objs(true);
        session->objs_data_reader()->read_objs_files(logic::LevelMarking::level_data_files(kLevel));
        profiles.add(std::make_shared<core::Profile>("Ann"));
        session->select_profile(profiles.find("Ann"));
    }
    ~ForestHome() { configure(""); }

    // The play mode the level chooses ("" for the level's own random choice).
    static void configure(const std::string& play_mode) { logic::testing::configure_level_play(play_mode); }

    [[nodiscard]] core::CampaignPlayer& player() const
    {
        return *session->profile()->property<core::CampaignPlayer>();
    }

    const platform::testing::TempDir dir;
    const logic::testing::CurrentDir in_dir{dir.path()};
    const platform::testing::ScopedEnvironment data_home{"KOVRA_DATA_HOME", (dir / "home").string()};
    core::Profiles profiles;
    logic::GamePacketSender* bus = nullptr;
    std::unique_ptr<core::SingleSession> session;
};

// A game of the forest with the desktop stand-in and the creator over it.
struct ForestPlay {
    explicit ForestPlay(ForestHome& home) : desktop(*home.session, *home.bus, game), creator(desktop) {}

    // Starts a new level in the mode (the search for differences on its own level) with the
    // generator seeded.
    void start(const std::string& play_mode, std::uint32_t seed)
    {
        ForestHome::configure(play_mode);
        if (play_mode == "search_differences")
            desktop.files = LevelFiles("forest_differences");
        platform::srand(seed);
        game.start(creator);
    }

    logic::Game game;
    CreatorDesktop desktop;
    SimpleGameCreator creator;
};

}  // namespace kovra::game::gui::testing
