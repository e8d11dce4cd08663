#pragma once
// The tutor: teaches the controls the first time the player meets them. It owns an ordered list
// of lessons and, once a frame, lets them ask to be shown; the first that yields tooltips gets the
// tutorial overlay pushed over the tutor's screen while the game there is paused. One tutor per
// teaching screen: the play desktop, the mini-game host or the trophy room (the flavour decides
// the clock, the pause and the screen). Learned lessons are kept in the player's campaign record.

#include "gui/tutor/tutor_tooltip.h"

#include "base/math/rect2.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game {

class TutorLesson;

// What the tutor and its lessons ask of a hosted mini-game (the mini-games live in a layer of
// their own; the host screen adapts its game to this).
class TutorMiniGame {
public:
    virtual ~TutorMiniGame() = default;
    // Seconds of play; stands still while paused.
    [[nodiscard]] virtual float play_time() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    [[nodiscard]] virtual bool left_button_held() const = 0;
    [[nodiscard]] virtual bool right_button_held() const = 0;
    // The radio game's state (2: transmitting); false when the game is not the radio game.
    [[nodiscard]] virtual bool radio_state(int& state) const = 0;
};

// What the tutor asks of the mini-game host screen.
class TutorMiniGameHost {
public:
    virtual ~TutorMiniGameHost() = default;
    [[nodiscard]] virtual gui::BasicScreen& host_screen() = 0;
    // Null while no game is hosted.
    [[nodiscard]] virtual TutorMiniGame* mini_game() = 0;
    // The type name the host created the game with, such as "radio".
    [[nodiscard]] virtual std::string mini_game_type() const = 0;
};

class Tutor final : public gui::TutorGamePause {
public:
    enum class Flavour { desktop, mini_game, trophy_room };

    // Each stores its screen, builds its flavour's lesson list and attaches every lesson in order
    // (they subscribe to game actions there). Nothing is owned but the lessons; the controller and
    // the screen outlive the tutor.
    Tutor(gui::SessionControllerBase* controller, gui::GameDesktop* desktop);
    Tutor(gui::SessionControllerBase* controller, gui::BasicScreen* trophy_room);
    Tutor(gui::SessionControllerBase* controller, TutorMiniGameHost* mini_game_host);
    // A tutor over a lesson list of the caller's (tests, tools).
    Tutor(gui::SessionControllerBase* controller, gui::GameDesktop* desktop,
          std::vector<std::shared_ptr<TutorLesson>> lessons);
    ~Tutor() override;
    Tutor(const Tutor&) = delete;
    Tutor& operator=(const Tutor&) = delete;

    // The frame step: the first lesson allowed to start that yields tooltips gets the overlay and
    // the lesson sound plays; the game pauses once the overlay takes the input (it leaves a moment
    // to a click the player was making). Nothing with "debug/@tutor_disable".
    void update();
    // The common gate: the tutor's screen is on top, no screen change is pending, no lesson is
    // shown, no mouse button is held and at least interval seconds of the tutor's time passed
    // since the last one closed.
    [[nodiscard]] bool can_teach(float interval) const;
    // The overlay's last tooltip closed: the game resumes (when the overlay had paused it); the
    // time is taken while still paused.
    void end_lesson();
    // The overlay takes the player's input from now on: the game pauses until the lesson ends.
    void arm_lesson();
    // Whether a mouse button pressed on the tutor's screen is still held: no lesson opens under a
    // press begun, nor takes its release.
    [[nodiscard]] bool mouse_button_held() const;
    // Set by the overlay while it draws its copies of the tutor's screen: the game then shows no
    // answer to the pointer (a hover frame), which is the overlay's, not the board's.
    void set_copying_screen(bool copying) { m_copying_screen = copying; }
    [[nodiscard]] bool copying_screen() const { return m_copying_screen; }
    void pause_game() override;
    void resume_game() override;

    // Seconds: the desktop's game time, the mini-game's play time, or 0 in the trophy room.
    [[nodiscard]] float time() const;
    [[nodiscard]] Flavour flavour() const { return m_flavour; }
    [[nodiscard]] gui::SessionControllerBase* controller() const { return m_controller; }
    [[nodiscard]] gui::GameDesktop* desktop() const { return m_desktop; }
    [[nodiscard]] logic::Game* game() const;
    [[nodiscard]] core::Session* session() const;
    // The logged-in player's campaign record; null when nobody is logged in.
    [[nodiscard]] core::CampaignPlayer* player() const;
    [[nodiscard]] TutorMiniGame* mini_game() const;
    [[nodiscard]] std::string mini_game_type() const;
    // The control the lessons centre their tooltips on and the screen that must be on top.
    [[nodiscard]] corvel::Control* host_control() const;
    [[nodiscard]] math::Rect2i host_rect() const;
    [[nodiscard]] screens::Screen* own_screen() const;
    // The application the controller's screens run in; null without one.
    [[nodiscard]] corvel::AppHost* app_host() const;
    // The play desktop's in-game interface, for the lessons on its elements; null: those lessons
    // stay silent. Not owned.
    void set_interface(gui::Interface* interface) { m_interface = interface; }
    [[nodiscard]] gui::Interface* interface() const { return m_interface; }

    [[nodiscard]] const std::vector<std::shared_ptr<TutorLesson>>& lessons() const { return m_lessons; }
    [[nodiscard]] bool lesson_shown() const { return m_lesson_shown; }
    [[nodiscard]] float last_lesson_end() const { return m_last_lesson_end; }
    // For the desktop's bad-click handler: whether a bad click may count toward a foul (the
    // bad-click lesson's verdict; true without that lesson).
    [[nodiscard]] bool allows_bad_click_foul() const;

private:
    void attach_lessons();
    friend std::unique_ptr<Tutor> install_desktop_tutor(gui::SessionControllerBase*, gui::GameDesktop&);

    gui::SessionControllerBase* m_controller = nullptr;
    gui::GameDesktop* m_desktop = nullptr;
    TutorMiniGameHost* m_mini_game_host = nullptr;
    gui::BasicScreen* m_trophy_room = nullptr;
    gui::Interface* m_interface = nullptr;
    Flavour m_flavour = Flavour::desktop;
    std::vector<std::shared_ptr<TutorLesson>> m_lessons;
    bool m_lesson_shown = false;
    bool m_lesson_paused_game = false;
    bool m_copying_screen = false;
    bool m_updated = false;  // the first frame step has run
    bool m_hooks_installed = false;
    float m_last_lesson_end;
};

// Builds the play desktop's tutor and hooks it into the desktop's frame step and bad-click handler;
// the hooks are taken away again when the tutor goes.
[[nodiscard]] std::unique_ptr<Tutor> install_desktop_tutor(gui::SessionControllerBase* controller,
                                                           gui::GameDesktop& desktop);

// The lesson lists of the three flavours, in teaching order.
[[nodiscard]] std::vector<std::shared_ptr<TutorLesson>> desktop_lessons();
[[nodiscard]] std::vector<std::shared_ptr<TutorLesson>> mini_game_lessons();
[[nodiscard]] std::vector<std::shared_ptr<TutorLesson>> trophy_room_lessons();

}  // namespace kovra::game
