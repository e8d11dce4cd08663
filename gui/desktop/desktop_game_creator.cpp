/*
 * Supplies a starting game with callbacks into the desktop and with data from the session. Most of
 * the callbacks capture this creator rather than copy anything, so the creator and its desktop
 * must outlive the game that holds them. Session data is looked up when asked for, not when the
 * creator is built.
 */
#include "gui/desktop/desktop_game_creator.h"

#include "core/session.h"
#include "gui/desktop/game_desktop.h"
#include "logic/game/mission.h"
#include "logic/objects/obj.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"

namespace kovra::game::gui {

std::shared_ptr<logic::Mission> DesktopGameCreator::new_mission() { return std::make_shared<logic::Mission>(); }

logic::GameCallbacks::ObjAdded DesktopGameCreator::obj_added_func()
{
    return [this](const std::weak_ptr<logic::Obj>& obj) { m_desktop.obj_added(obj); };
}

logic::GameCallbacks::ObjRenderer DesktopGameCreator::obj_renderer_func()
{
    return [this](logic::Obj& obj) { m_desktop.obj_changed(obj); };
}

logic::GameCallbacks::ObjRemoved DesktopGameCreator::obj_removed_func()
{
    // Removal needs nothing from the desktop, yet the game still gets a callable function rather
    // than an empty one, which would throw if called.
    return [](const std::weak_ptr<logic::Obj>&) {};
}

logic::GameCallbacks::ActionSink DesktopGameCreator::action_sink_func()
{
    return [this](const std::shared_ptr<logic::GameAction>& action) { m_desktop.do_action(action); };
}

logic::GameCallbacks::CursorPosition DesktopGameCreator::cursor_position_func()
{
    return [this] { return m_desktop.mouse_position_f(); };
}

logic::GameCallbacks::ObjShape DesktopGameCreator::obj_shape_func()
{
    return [this](const logic::MaterialObj& obj) { return m_desktop.obj_shape_function(obj); };
}

logic::GameCallbacks::ImageParams DesktopGameCreator::image_params_func()
{
    return [this](const std::string& name) {
        // The four numbers are split into two pairs in order: the first two make the first
        // argument, the last two the second.
        const std::array<float, 4> p = m_desktop.presentation_params(name);
        return logic::ObjDrawingImageParams({p[0], p[1]}, {p[2], p[3]});
    };
}

logic::GameCallbacks::RegisterDynObjData DesktopGameCreator::register_dyn_obj_data_func()
{
    return [this](const std::string& level, const std::string& element) {
        // Looked up at each call, so a reader that appears or goes after the game has started is
        // respected. Without one the answer is an empty string.
        core::ObjsDataReader* reader = m_desktop.session().objs_data_reader();
        return reader ? reader->register_dyn_obj_data(level, element) : std::string();
    };
}

logic::GameCallbacks::RegisterStatePresentation DesktopGameCreator::register_state_presentation_func()
{
    return [this](const std::string& obj, const std::string& level, const std::string& element) {
        core::ObjsDataReader* reader = m_desktop.session().objs_data_reader();
        return reader ? reader->register_state_presentation(obj, level, element) : std::string();
    };
}

std::shared_ptr<logic::ObjsDataManager> DesktopGameCreator::objs_data_manager()
{
    core::ObjsDataReader* reader = m_desktop.session().objs_data_reader();
    // Each call builds a separate manager over the reader's data; without a reader the result is
    // null, which callers have to allow for.
    return reader ? std::make_shared<logic::ObjsDataManager>(reader->data()) : nullptr;
}

// A plain pointer to the progress of the moment. When the player record is replaced, as after a
// failed level, the game must be given the new one through set_campaign_data().
logic::CampaignProgressData* DesktopGameCreator::campaign_data() { return m_desktop.campaign_progress(); }

std::string DesktopGameCreator::level_path() { return m_desktop.level_files().base_path; }

}  // namespace kovra::game::gui
