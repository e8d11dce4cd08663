/*
 * Hands a game what it needs to start by forwarding each request to the play desktop. The
 * callbacks are lambdas that copy the desktop pointer and not the creator's own, so they may
 * outlive the creator but not the desktop. Session data is reached through the desktop at the
 * moment of use: the two register callbacks look the reader up on each call, and so follow a
 * session that changes after the game has started.
 */
#include "gui/level/simple_game_creator.h"

#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "gui/level/level_files.h"
#include "logic/game/mission.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"

namespace kovra::game::gui {

namespace {

// Null stands both for no session and for a session without a reader, so callers test one pointer.
// They ask again each time instead of keeping it.
core::ObjsDataReader* creator_session_reader(const GameCreatorDesktop& desktop)
{
    core::Session* session = desktop.session();
    return session ? session->objs_data_reader() : nullptr;
}

}  // namespace

std::shared_ptr<logic::Mission> SimpleGameCreator::new_mission()
{
    return std::make_shared<logic::Mission>();
}

logic::GameCallbacks::ObjAdded SimpleGameCreator::obj_added_func()
{
    return [desktop = m_desktop](const std::weak_ptr<logic::Obj>& obj) { desktop->on_obj_added(obj); };
}

logic::GameCallbacks::ObjRenderer SimpleGameCreator::obj_renderer_func()
{
    return [desktop = m_desktop](logic::Obj& obj) { desktop->on_obj_changed(obj); };
}

logic::GameCallbacks::ObjRemoved SimpleGameCreator::obj_removed_func()
{
    return [desktop = m_desktop](const std::weak_ptr<logic::Obj>& obj) { desktop->on_obj_notification(obj); };
}

logic::GamePacketSender* SimpleGameCreator::action_bus() { return m_desktop->action_bus(); }

logic::GameCallbacks::CursorPosition SimpleGameCreator::cursor_position_func()
{
    return [desktop = m_desktop] { return desktop->mouse_position_f(); };
}

logic::GameCallbacks::ObjShape SimpleGameCreator::obj_shape_func()
{
    return [desktop = m_desktop](const logic::MaterialObj& obj) { return desktop->obj_shape_function(obj); };
}

logic::GameCallbacks::ImageParams SimpleGameCreator::image_params_func()
{
    return [desktop = m_desktop](const std::string& name) { return desktop->presentation_image_params(name); };
}

logic::GameCallbacks::RegisterDynObjData SimpleGameCreator::register_dyn_obj_data_func()
{
    // Without a reader the game gets an empty text and, unlike in objs_data_manager(), nothing is
    // reported.
    return [desktop = m_desktop](const std::string& level_path, const std::string& element_path) {
        core::ObjsDataReader* reader = creator_session_reader(*desktop);
        return reader ? reader->register_dyn_obj_data(level_path, element_path) : std::string();
    };
}

logic::GameCallbacks::RegisterStatePresentation SimpleGameCreator::register_state_presentation_func()
{
    return [desktop = m_desktop](const std::string& obj_name, const std::string& level_path,
                                 const std::string& presentation_path) {
        core::ObjsDataReader* reader = creator_session_reader(*desktop);
        return reader ? reader->register_state_presentation(obj_name, level_path, presentation_path) : std::string();
    };
}

std::shared_ptr<logic::ObjsDataManager> SimpleGameCreator::objs_data_manager()
{
    core::ObjsDataReader* objs_data_reader = creator_session_reader(*m_desktop);
    KOVRA_EXPECT(objs_data_reader);
    // The expectation above only reports and execution goes on, so the null case still needs its
    // own branch; the game then gets an empty manager, not a null one.
    return objs_data_reader ? std::make_shared<logic::ObjsDataManager>(objs_data_reader->data())
                            : std::make_shared<logic::ObjsDataManager>();
}

logic::CampaignProgressData* SimpleGameCreator::campaign_data()
{
    // Tested before any lookup, so a game that is only looked at gets null even while a player is
    // logged in.
    if (m_progress == Progress::none)
        return nullptr;
    core::Session* session = m_desktop->session();
    const auto profile = session ? session->profile() : nullptr;
    const auto player = profile ? profile->property<core::CampaignPlayer>() : nullptr;
    // The raw pointer owns nothing, and the local profile and player handles end here: the
    // logged-in player must keep its progress alive while the game uses it.
    return player ? player->progress().get() : nullptr;
}

std::string SimpleGameCreator::level_path()
{
    return m_desktop->level_files().base_path();
}

}  // namespace kovra::game::gui
