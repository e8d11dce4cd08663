#pragma once
// What the host screen and the tutorial know of a mini-game: every game derives from
// MiniGameBase and reads its values from a settings object derived from MiniGameSettingsBase.
// The base keeps the little state that others read or change from outside (play time, pause
// counter, requested cursor, held buttons, the host's input); the rest is the game's own.
//
// The host drives a game in this order: construct, `create` with the settings (once), set the
// owner value to the screen system's input, then every frame `update` and `draw`, buttons while
// the game is not complete, and `is_complete` polled until it answers true. A game never closes
// itself. Button calls reach a paused game too; only `update` is suspended.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>

namespace kovra::corvel {

class Input;

struct MiniGameSettingsBase {
    using MousePosition = std::function<math::Point2i()>;
    using Action = std::function<void()>;

    virtual ~MiniGameSettingsBase() = default;

    // Copies the three callbacks; the host uses this for every game whose settings constructor
    // does not take its own action callback.
    void set_callbacks(MousePosition mouse, Action on_action_23, Action on_action_24);

    // The cursor relative to the host screen's root control.
    MousePosition mouse_position;
    Action action_23;
    Action action_24;

    // Answers (0, 0) while the host has not given a position source, so that a game driven
    // without a host (tests, tools) never calls an empty function.
    [[nodiscard]] math::Point2i mouse() const { return mouse_position ? mouse_position() : math::Point2i{}; }
    void post_action_23() const { if (action_23) action_23(); }
    void post_action_24() const { if (action_24) action_24(); }
};

// Cursor kinds a game may request; the host maps them onto the cursor manager's cursors.
enum MiniGameCursor : int {
    mini_game_cursor_pointer = 0,
    mini_game_cursor_hand = 1,
    mini_game_cursor_dragging = 2,
    mini_game_cursor_attach = 3,  // the puzzle's own; the pointer for every other game
    mini_game_cursor_none = 11,
};

class MiniGameBase {
public:
    MiniGameBase();
    virtual ~MiniGameBase();
    MiniGameBase(const MiniGameBase&) = delete;
    MiniGameBase& operator=(const MiniGameBase&) = delete;

    // Called once, right after construction, with the game's own settings type.
    virtual void create(const std::shared_ptr<MiniGameSettingsBase>& settings) = 0;
    // Releases what `create` built and zeroes the game's timers.
    virtual void clear() = 0;
    virtual void draw(Tulo::Graphics* graphics) = 0;
    [[nodiscard]] virtual bool is_complete() = 0;

    // Not paused: adds dt to the play time, resets the cursor request, runs on_update.
    // Paused: nothing at all.
    void update(float dt);
    void lbutton_down();
    void lbutton_up();
    void rbutton_down();
    void rbutton_up();
    [[nodiscard]] bool is_lbutton_held() const;
    [[nodiscard]] bool is_rbutton_held() const;

    void set_cursor(int kind);
    [[nodiscard]] int cursor() const;

    // The counter nests; an unbalanced resume takes it below 0 (no guard, as callers expect).
    void pause();
    void resume();
    [[nodiscard]] bool is_paused() const;
    [[nodiscard]] float play_time() const;

    // The screen system's input, for games that read key states (the walk game).
    void set_owner_value(Input* input);
    [[nodiscard]] Input* owner_value() const;

protected:
    virtual void on_update(float dt) = 0;
    // A game overrides only the buttons it answers; the others do nothing.
    virtual void on_lbutton_down() {}
    virtual void on_lbutton_up() {}
    virtual void on_rbutton_down() {}
    virtual void on_rbutton_up() {}

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace kovra::corvel
