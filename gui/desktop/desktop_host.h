#pragma once
// What the play desktop asks of the screens around it and of the pieces other rooms build: the
// session and screen system (through DesktopHost, which the play screen or a test stand-in
// implements) and the in-game interface, the tutor, the fouls' renderers and the modal screens
// (through DesktopHooks, each optional: an empty hook is skipped, or logged where the level
// needs it).

#include "gui/desktop/desktop_editor.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::gui {

class BasicGameRenderer;
class GameDesktop;

class DesktopHost {
public:
    virtual ~DesktopHost() = default;
    [[nodiscard]] virtual core::Session& session() = 0;
    // The duration of the screen system's update step, milliseconds.
    [[nodiscard]] virtual std::uint32_t tick_time_ms() const = 0;
    // The desktop's screen is the top of the screen stack.
    [[nodiscard]] virtual bool desktop_on_top() const = 0;
    // Queues pops of the screen stack.
    virtual void request_pop(int count) = 0;
    // The game's cursors; null where none are drawn.
    [[nodiscard]] virtual CursorManager* cursor_manager() { return nullptr; }
    // The screen system's own cursor kind (1 hand, 2 drag, 11 none, else the arrow).
    [[nodiscard]] virtual int screen_cursor_kind() const { return 0; }
    virtual void show_system_cursor(bool /*visible*/) {}
    // Plays a skin sound by its data path.
    virtual void play_sound(const std::string& /*path*/) {}
    virtual void stop_music() {}
    // The display draws through its 3D device.
    [[nodiscard]] virtual bool is_acceleration_3d() const { return true; }
    // The application's screen size.
    [[nodiscard]] virtual math::Point2<int> screen_size() const { return {1024, 768}; }
    // The framework's developer keys are on (they bind F2 and F3 before the desktop does).
    [[nodiscard]] virtual bool developer_keys_on() const { return false; }
    // The application the desktop runs in; null without one.
    [[nodiscard]] virtual corvel::AppHost* app_host() const { return nullptr; }
    // The display the desktop is drawn on (its lighting's images are made for it); null: none.
    [[nodiscard]] virtual Tulo::DDInterface* display() const { return nullptr; }
    // The level editor for the desktop, made with "debug/@cheating" on; null: none.
    [[nodiscard]] virtual std::unique_ptr<DesktopEditor> make_level_editor(GameDesktop& /*desktop*/) { return nullptr; }
};

// A row of the level-complete table: a skin text key and its number.
using LevelCompleteRow = std::pair<std::string, std::int32_t>;

struct LevelCompleteInfo {
    std::vector<LevelCompleteRow> rows;
    std::int32_t score_before = 0;
    std::int32_t level_score = 0;
    std::uint32_t place = 0;
};

struct DesktopHooks {
    // The in-game interface: drawn between the two renderer passes with the game and tick steps;
    // its panel's rectangle on the desktop (empty without one) and whether a point of it is opaque.
    std::function<void(Tulo::Graphics&, float game_dt, float tick_dt)> draw_interface;
    // Its share of each update step (the tick's seconds), paused game or not.
    std::function<void(float tick_dt)> update_interface;
    std::function<math::Rect2<int>()> interface_panel;
    std::function<bool(math::Point2<int>)> interface_opaque_at;
    std::function<void()> reset_interface;
    std::function<void(bool)> show_interface_buttons;
    // The interface's bonus task panel (empty without one): bonus prizes and failures show at its
    // centre.
    std::function<math::Rect2<int>()> bonus_task_rect;
    // The interface's tip button and the area its flying coins aim at (empty without them).
    std::function<math::Rect2<int>()> tip_button_rect;
    std::function<math::Rect2<float>()> coins_area;
    // The developers' contour sheets of the level's objects as the task list outlines them.
    std::function<void()> create_task_list_contours;
    // The interface's questions: restart the level, buy a tip.
    std::function<void()> confirm_level_restart;
    std::function<void()> offer_tip_for_sale;

    // The tutor: its frame step, and whether a bad click may count toward a foul.
    std::function<void()> tutor_update;
    std::function<bool()> tutor_allows_bad_click_foul;

    // A click offered to a ghost renderer (added with GameDesktop::add_ghost) at the mouse.
    std::function<void(BasicGameRenderer&, math::Point2<int>)> ghost_click;
    // The ghost and blot fouls (their renderers belong to the game view).
    std::function<void()> start_ghost_foul;
    std::function<void()> start_blot;
    // The on-screen effect of an action whose screens or renderers other rooms build (mini-game
    // 7, take confirmation 32, tooltip 58, compound part 62, dialogue 64).
    std::function<void(logic::GameAction&)> action_effect;

    // Modal screens: the level-complete screen (its answer must call leave_level_after_complete);
    // the lose-life screen (its answer: true continues, false ends the mission); the loading
    // screen (it must call on_level_loading_complete); the scaling end screen (false: none).
    std::function<void(const LevelCompleteInfo&)> show_level_complete;
    std::function<void(std::function<void(bool)>)> show_lose_life;
    std::function<void(std::function<void()>)> show_loading;
    std::function<bool()> show_scaling_end;
};

}  // namespace kovra::game::gui
