#pragma once
// How the play desktop hands a starting game what it needs: every callback answers with the
// desktop, the object data and campaign progress come from the session, the level path from the
// desktop's level.

#include "logic/game/game_creator.h"

namespace kovra::game::gui {

class GameDesktop;

class DesktopGameCreator final : public logic::GameCreator {
public:
    // The desktop is not owned; it holds the creator.
    explicit DesktopGameCreator(GameDesktop& desktop) : m_desktop(desktop) {}

    std::shared_ptr<logic::Mission> new_mission() override;
    logic::GameCallbacks::ObjAdded obj_added_func() override;
    logic::GameCallbacks::ObjRenderer obj_renderer_func() override;
    logic::GameCallbacks::ObjRemoved obj_removed_func() override;
    logic::GameCallbacks::ActionSink action_sink_func() override;
    logic::GameCallbacks::CursorPosition cursor_position_func() override;
    logic::GameCallbacks::ObjShape obj_shape_func() override;
    logic::GameCallbacks::ImageParams image_params_func() override;
    logic::GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override;
    logic::GameCallbacks::RegisterStatePresentation register_state_presentation_func() override;
    std::shared_ptr<logic::ObjsDataManager> objs_data_manager() override;
    logic::CampaignProgressData* campaign_data() override;
    std::string level_path() override;

private:
    GameDesktop& m_desktop;
};

}  // namespace kovra::game::gui
