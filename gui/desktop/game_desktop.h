#pragma once
// The play desktop: the control that fills the play screen and hosts one hidden-object level. It
// owns the level's game and the renderers that draw it, prepares and restarts the level, runs its
// frame step (game update, camera, play time, mission check, cursor), draws the frame, turns
// presses into clicks of the game and carries out the game's actions on screen. The renderers see
// it as their DesktopContext, the in-game interface as its InterfaceDesktop; what it needs of the screens around it comes through DesktopHost
// and the optional DesktopHooks.

#include "corvel/controls/control.h"
#include "gui/desktop/desktop_host.h"
#include "gui/desktop/second_cursor.h"
#include "gui/interface/interface_desktop.h"
#include "gui/level/simple_game_creator.h"
#include "gui/view/lighting.h"
#include "logic/actions/game_action.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class EditorInterface;
class EditorModule;
class FoulBlot;

class GameDesktop final : public corvel::Control,
                          public InterfaceDesktop,
                          public LightingHost,
                          public SecondCursor::Host,
                          public GameCreatorDesktop {
public:
    // Neither the parent nor the host is owned; the host outlives the desktop. The level's
    // darkenings load now (when the level has a name).
    GameDesktop(corvel::Control* parent, DesktopHost& host, LevelFiles level);
    // Saves a running campaign level, stops the game and gives the cursor its full opacity.
    ~GameDesktop() override;

    void set_hooks(DesktopHooks hooks);
    [[nodiscard]] DesktopHooks& hooks();
    // The screen (or stand-in) the desktop was made for.
    [[nodiscard]] DesktopHost& host() const;
    void set_on_menu(std::function<void()> callback);
    void set_on_pause(std::function<void()> callback);
    void set_on_level_complete(std::function<void()> callback);
    void set_on_mission_failed(std::function<void()> callback);
    void set_on_level_end(std::function<void()> callback);
    [[nodiscard]] const std::function<void()>& level_end_callback() const;

    // Prepares the level: its object data, a level save resumed or a restart snapshot written and
    // a new game started, default best results, action `level_prepared`, then the loading screen (or, without a
    // level name, play at once). A level whose files cannot be loaded ends with a message naming
    // the file: the game stays stopped and the level-end callback runs. Returns whether it started.
    bool prepare_game();
    // Another level for the next prepare_game (the level editor opens levels this way).
    void set_level_files(LevelFiles level);
    // Resets the interface, stops the game, restores the restart snapshot and prepares anew.
    void restart_level();
    // Enables the desktop after the loading screen and starts the level's sounds.
    void on_level_loading_complete();
    // Clears the game and the level-started flag.
    void stop_game();
    // Writes the level save when the level is started and its mission in progress.
    void save_level_if_running();
    // The blot foul of this level (started by the foul settings' hook).
    [[nodiscard]] FoulBlot& foul_blot();

    // The play screen became the top screen again: a running cursor-hide foul hides the system
    // cursor again. Left: the cursor the desktop chose and its opacity are given back.
    void on_activated();
    void on_deactivated();

    // The frame step: the game, the camera, play time, tutor, mission check, cursor.
    void calculate();
    // The whole frame into g (the level editor's background, the game, the second cursor).
    void draw(Tulo::Graphics* g) override;
    // The game world and, with the flag, the interface; the game time is the frame's mark.
    void draw_game(Tulo::Graphics& g, bool with_interface);

    // A new picture of the desktop's size with the game world drawn into it, without the
    // interface (the scaling end screen shows it).
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> make_screenshot();

    corvel::EventAccepted accepts(const corvel::events::Event& event) override;
    corvel::EventHandled handle(const corvel::events::Event& event) override;
    // The press of the play area at the mouse position.
    void click();
    // A key press on the desktop, with Shift, Ctrl and Alt as held (key-table bits): the level
    // editor's keys first, then the desktop's (desktop_keys.h); true when it was captured.
    bool key_press(std::uint32_t key, unsigned held);

    // Sends the action on the session's bus; the desktop carries out its effect on screen after
    // the listeners, as for an action of its game.
    void do_action(const std::shared_ptr<logic::GameAction>& action);
    void do_action(logic::GameActionId id);
    // The hint on these objects: their highlights, the sound and the camera's auto-scroll.
    void show_tip(const std::vector<std::shared_ptr<logic::MaterialObj>>& objs) override;

    // The callbacks the game receives through its creator. A material object without a renderer
    // has no shape (logged); a presentation the object data lacks gets the default parameters.
    void on_obj_added(const std::weak_ptr<logic::Obj>& obj) override;
    void on_obj_changed(logic::Obj& obj) override;
    [[nodiscard]] std::shared_ptr<logic::Shape> obj_shape_function(const logic::MaterialObj& obj) override;
    [[nodiscard]] logic::ObjDrawingImageParams presentation_image_params(const std::string& name) override;

    // The session's bus, which the level's game posts on; null when the session has none.
    [[nodiscard]] logic::GamePacketSender* action_bus() override;
    [[nodiscard]] core::Session* session() const override;
    [[nodiscard]] const LevelFiles& level_files() const override;
    [[nodiscard]] bool level_started() const;
    [[nodiscard]] float time() const;
    [[nodiscard]] bool has_live_ghost() const;
    // Whether the level being played was read back from its save (the player left it and came
    // back) rather than started anew.
    [[nodiscard]] bool level_resumed() const;
    // Whether a mouse button pressed anywhere on the screens is still held.
    [[nodiscard]] bool mouse_button_held() const;
    // Whether the player is between the two clicks of a pair: its first object picked and a
    // press on the field within the last few seconds of play. A lesson that opened now would
    // take the second click.
    [[nodiscard]] bool pair_half_taken() const;
    [[nodiscard]] bool dyn_obj_in_separate_window() const;
    [[nodiscard]] const SecondCursor& second_cursor() const;
    void set_play_input_enabled(bool enabled);
    void mark_ghost_kick() override;
    void set_mouse_position(math::Point2<int> position);
    // The game time at which a hidden system cursor returns; infinity when none is hidden.
    [[nodiscard]] float show_cursor_time() const;

    // DesktopContext and LightingHost.
    [[nodiscard]] logic::Game* game() const override;
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) override;
    // The renderers in list order (the loading screen builds their caches).
    [[nodiscard]] const std::vector<std::shared_ptr<BasicGameRenderer>>& renderers() const;
    // Builds every renderer's caches on the loading worker and waits for it (the work the level
    // loading screen shows its progress for).
    void build_renderer_caches();
    // Pops the level-complete screen and leaves the level (its answer).
    void leave_level_after_complete();
    // Adds a ghost of the ghost foul: a renderer that is offered every click first.
    void add_ghost(const std::shared_ptr<BasicGameRenderer>& ghost);
    [[nodiscard]] std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const override;
    [[nodiscard]] ObjVisualsCache& obj_visuals_cache() override;
    [[nodiscard]] math::Point2<int> mouse_position() const override;
    [[nodiscard]] math::Point2<float> mouse_position_f() const override;
    [[nodiscard]] Lighting* lighting() override;
    // The rain of a rain presentation, its darkening laid on the level lighting.
    [[nodiscard]] std::shared_ptr<PresentationRain> make_rain(const std::shared_ptr<Tulo::Image>& mask,
                                                              math::Point2<float> position,
                                                              const logic::PresentationData& data) override;
    void add_darkening(const std::weak_ptr<PresentationRain>& rain) override;
    [[nodiscard]] logic::CampaignProgressData* campaign_progress() override;
    void play_sound(const std::string& path) override;
    [[nodiscard]] math::Dimensions2i dimensions() const override;
    [[nodiscard]] bool is_acceleration_3d() const override;
    // The host's display.
    [[nodiscard]] Tulo::DDInterface* display() const override;
    [[nodiscard]] lib::ImageCache& visuals_images() override;
    [[nodiscard]] corvel::Control* control() override { return this; }
    [[nodiscard]] std::optional<LightFrame> light_frame(const logic::MaterialObj& obj) const override;
    // The free field: the desktop less the interface panel where the panel spans a whole side.
    [[nodiscard]] math::Rect2<int> field_rect() const override;
    [[nodiscard]] math::Rect2<int> tip_button_rect() const override;
    [[nodiscard]] math::Rect2<float> coins_area() const override;
    [[nodiscard]] corvel::AppHost* app_host() const override;
    [[nodiscard]] float tick_seconds() const override;
    void add_level_time(float seconds) override;
    // While false (a ghost is on the field) presses do not reach the game and a finished level is
    // not wound up; true again when a level is prepared.
    void set_no_ghost_on_field(bool no_ghost) override;
    [[nodiscard]] bool no_ghost_on_field() const;
    [[nodiscard]] bool has_ghost_renderer() const override { return has_live_ghost(); }

    // InterfaceDesktop.
    // A child control at the interface's place: its buttons stand relative to it.
    [[nodiscard]] corvel::Control* interface_parent() override;
    [[nodiscard]] bool interface_allowed() const override;
    [[nodiscard]] bool may_leave_level() const override;
    [[nodiscard]] bool is_cursor_shown() const override;
    [[nodiscard]] float total_play_time() const override;
    void save_level_for_restart() override { save_level_if_running(); }
    // Where the object shown in the separate window is drawn; nothing when none is shown.
    [[nodiscard]] std::optional<math::Rect2<float>> separate_window_rect() const override;
    void confirm_level_restart() override;
    void offer_tip_for_sale() override;
    [[nodiscard]] lib::TextLayouter text_layouter() const override;

    // SecondCursor::Host.
    [[nodiscard]] bool play_input_enabled() const override;
    [[nodiscard]] bool desktop_on_top_screen() const override;
    [[nodiscard]] const CursorManager* cursor_manager() const override;

    // The level editor and its dialog module: both exist only with "debug/@cheating" on.
    [[nodiscard]] EditorInterface* editor() const;
    [[nodiscard]] EditorModule* editor_module() const;
    // Key F4: editor mode on (the control and the dialog shown, the places reloaded) or off
    // (both hidden, the edited places given to the marking, the selection cleared).
    void toggle_editor_mode();
    // The desktop's cursor for a while (the level editor's brush), the screen's kept to give back.
    void override_cursor_kind(int kind);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui
