#pragma once
// The play desktop's state, shared by its files: structure and preparation (game_desktop.cpp),
// the frame step (desktop_frame.cpp), drawing (desktop_drawing.cpp), input (desktop_input.cpp)
// and the game-action handlers (desktop_actions.cpp).

#include "gui/desktop/camera_scroll.h"
#include "gui/desktop/desktop_blot_host.h"
#include "gui/desktop/desktop_editor.h"
#include "gui/extras/level_sounds_player.h"
#include "gui/fouls/foul_blot.h"
#include "gui/level/level_files.h"
#include "gui/level/level_save.h"
#include "gui/level/simple_game_creator.h"
#include "gui/desktop/game_desktop.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/renderer_list.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"
#include "logic/objects/candles_info.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "logic/logic_fwd.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace kovra::game::gui {

inline constexpr float desktop_infinity = std::numeric_limits<float>::infinity();

struct GameDesktop::Impl {
    Impl(GameDesktop& owner, DesktopHost& host, LevelFiles level);

    [[nodiscard]] core::CampaignPlayer* campaign_player() const;
    [[nodiscard]] logic::Mission::State mission_state() const;
    [[nodiscard]] float tick_seconds() const;
    // The desktop less the interface panel where the panel spans a whole side of it.
    [[nodiscard]] math::Rect2f play_area() const;
    // Sends the action through the session's registry (the subscribers run first).
    void send(logic::GameAction& action);
    // Subscribes carry_out, after every listener, to the actions the desktop shows.
    void subscribe_shown_actions();
    // Whether the action was posted by this desktop's game or by the desktop itself: another
    // level's game (a paused one behind a dialogue) posts on the same bus.
    [[nodiscard]] bool is_own(const logic::GameAction& action) const;
    // The play screen's last word on its game's on_click: the press stops here while a foul
    // holds the input, a ghost is on the field, the cursor is hidden or the press is on a panel.
    void hold_press(logic::GameAction& action);
    [[nodiscard]] bool press_held() const;
    // Runs a callback the level needs; an empty one is logged instead.
    static void call(const std::function<void()>& callback, const char* name);

    // Frame step pieces.
    void calculate();
    void scroll_camera(float dt);
    void choose_cursor();
    void set_cursor_kind(int kind);
    void restore_cursor();
    void check_mission(logic::Mission::State state);
    void complete_level();
    void fail_level();
    [[nodiscard]] bool may_show_level_complete();
    void leave_level();
    void update_fairy();
    // The tooltip asking for a candle or a match (desktop_candle_tooltip.cpp).
    void ask_for_candle_or_match();
    void drop_candle_tooltip();
    // Whether the level's ambient sounds may be heard now.
    [[nodiscard]] bool sounds_may_play() const;

    // What the level save asks of the desktop.
    [[nodiscard]] LevelSaveHooks save_hooks();

    // The developer overlays over the frame ("debug/@draw_fps" and the rest).
    void draw_overlays(Tulo::Graphics& g);
    void draw_stats(Tulo::Graphics& g);
    void draw_shapes(Tulo::Graphics& g);

    // Game-action handlers.
    void carry_out(logic::GameAction& action);
    void foul();
    void take_effects(logic::MaterialObj& obj, bool to_inventory);
    void create_take_obj_renderers(logic::MaterialObj& obj);
    void open_obj_effect(logic::GameActionDynObjUnlock& data);
    void lose_life();
    // Bonus task prizes and failures show at the centre of the interface's bonus task panel.
    [[nodiscard]] math::Point2<float> bonus_task_centre() const;
    void bonus_task_failed_text();

    GameDesktop& owner;
    DesktopHost& host;
    DesktopHooks hooks;
    LevelFiles level;
    std::function<void()> on_menu, on_pause, on_level_complete, on_mission_failed, on_level_end;

    bool level_started = false;
    // Drawn from the running sequence before the game reseeds it from the clock, and given back
    // after: a recorded demo then replays the same level.
    std::uint32_t game_seed;
    logic::Game game;
    SimpleGameCreator creator;
    RendererList renderers;
    std::vector<std::weak_ptr<BasicGameRenderer>> ghosts;
    ObjVisualsCache visuals;
    std::unique_ptr<Lighting> lighting;
    SecondCursor second_cursor;
    std::shared_ptr<corvel::TextTooltip> candle_tooltip;
    std::string candle_tooltip_key;  // the text key it shows
    std::optional<logic::CandlesInfo> candles;  // looked up once, when the mouse first rests on an object

    math::Point2<int> mouse{0, 0};
    bool resumed = false;  // the level was read back from its save, not started anew
    int buttons_held = 0;  // mouse buttons pressed on the screens and not yet released, as a bit set
    // The screen system's input state, from the events: it keeps the buttons held even when a
    // release reached no screen (one that came as a box closed).
    const corvel::Input* input = nullptr;
    bool scroll_left_key = false, scroll_right_key = false;
    bool cursor_overridden = false;
    int saved_cursor_kind = 0;
    bool play_input_enabled = true;
    bool no_ghost_on_field = true;
    bool complete_screen_shown = false, failed_handled = false, complete_handled = false;
    bool undefined_mission_reported = false;
    AutoScroll auto_scroll;
    float last_ghost_kick_time = -desktop_infinity;
    float last_press_time = -desktop_infinity;  // play time of the last press on the field
    float show_cursor_time = desktop_infinity;
    float time_mark = 0.0f;  // the game time of the last drawn frame

    bool fairy_enabled = true;
    float fairy_next_time = desktop_infinity;

    LevelSoundsPlayer level_sounds;
    DesktopBlotHost blot_host{owner, host};
    FoulBlot blot;
    std::unique_ptr<corvel::Control> interface_control;

    // With "debug/@cheating" only: made by the host from the editor's room.
    std::unique_ptr<DesktopEditor> level_editor;

    std::vector<const logic::GameAction*> own_posting;  // the desktop's own actions being sent
    // Last, so its handlers go before anything they touch.
    logic::GamePacketClient shown_actions;
};

}  // namespace kovra::game::gui
