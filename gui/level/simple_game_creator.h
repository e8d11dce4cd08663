#pragma once
// The play desktop's game creator: a starting level's game asks it for its mission, for the
// callbacks into the desktop, for the bus it posts on, for the session's object data, for the player's campaign progress
// and for the level's path. Every answer is made anew from the desktop (or the session it
// holds); the creator keeps nothing it hands out.

#include "base/math/point2.h"
#include "logic/game/game_creator.h"
#include "core/core_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

// What the creator binds the game's callbacks to: the play desktop (GameDesktop implements it).
class GameCreatorDesktop {
public:
    virtual ~GameCreatorDesktop() = default;

    // obj_added: a new object joined the game (the desktop makes its renderer).
    virtual void on_obj_added(const std::weak_ptr<logic::Obj>& obj) = 0;
    // obj_renderer: the object changed (its renderers are made anew).
    virtual void on_obj_changed(logic::Obj& obj) = 0;
    // obj_removed: an object notification, which the desktop does not act on.
    virtual void on_obj_notification(const std::weak_ptr<logic::Obj>& /*obj*/) {}
    // action_bus: the bus the level's game actions are sent on; the desktop subscribes to
    // those it shows.
    [[nodiscard]] virtual logic::GamePacketSender* action_bus() = 0;
    // cursor_position: the pointer as a float point.
    [[nodiscard]] virtual math::Point2f mouse_position_f() const = 0;
    // obj_shape: the shape of the object's renderer.
    [[nodiscard]] virtual std::shared_ptr<logic::Shape> obj_shape_function(const logic::MaterialObj& obj) = 0;
    // image_params: size and pivot of a presentation's image.
    [[nodiscard]] virtual logic::ObjDrawingImageParams presentation_image_params(const std::string& name) = 0;
    // The session (object data and the logged-in player); null when there is none.
    [[nodiscard]] virtual core::Session* session() const = 0;
    // The level being played.
    [[nodiscard]] virtual const LevelFiles& level_files() const = 0;
};

class SimpleGameCreator final : public logic::GameCreator {
public:
    // Whether the game counts into the logged-in player's campaign progress: a game read only to
    // be looked at (a saved game's objects left) must not.
    enum class Progress { player, none };
    // The desktop outlives the creator (it holds it by value).
    explicit SimpleGameCreator(GameCreatorDesktop& desktop, Progress progress = Progress::player)
        : m_desktop(&desktop), m_progress(progress)
    {
    }

    std::shared_ptr<logic::Mission> new_mission() override;
    logic::GameCallbacks::ObjAdded obj_added_func() override;
    logic::GameCallbacks::ObjRenderer obj_renderer_func() override;
    logic::GameCallbacks::ObjRemoved obj_removed_func() override;
    logic::GamePacketSender* action_bus() override;
    logic::GameCallbacks::CursorPosition cursor_position_func() override;
    logic::GameCallbacks::ObjShape obj_shape_func() override;
    logic::GameCallbacks::ImageParams image_params_func() override;
    // The texts the session's object data reader finds in the level's description.
    logic::GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override;
    logic::GameCallbacks::RegisterStatePresentation register_state_presentation_func() override;
    // A table set over the session's object data; without a session or reader an empty
    // one, reported as "objs_data_reader".
    std::shared_ptr<logic::ObjsDataManager> objs_data_manager() override;
    // The logged-in player's campaign progress; null when there is none or it is not wanted.
    logic::CampaignProgressData* campaign_data() override;
    // The base path of the desktop's level files.
    std::string level_path() override;

private:
    GameCreatorDesktop* m_desktop;
    Progress m_progress;
};

}  // namespace kovra::game::gui
