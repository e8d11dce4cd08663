/*
 * Plays a mini-game's input script by turning each text line into input events or button states
 * for the host screen. Both the script loop and the single-click helper end in the same line
 * parser, which picks a branch, feeds the screen system or the host's buttons, and then runs
 * update steps so that the screen can react before the next line. Mouse commands share one
 * remembered pointer position, so a press without coordinates lands where the last move or click
 * left it.
 */
#include "gui/tools/minigame_host_script.h"

#include "gui/minigame_host/minigame_screen.h"
#include "gui/session/game_screen_system.h"

#include "corvel/controls/basic_button.h"
#include "corvel/controls/image_check_button.h"
#include "corvel/screens/corvel_screen_system.h"

#include <sstream>

namespace kovra::game::gui::demo {

// A frame length of zero or less becomes 1, since "wait" divides by it. The system and the host
// are held by reference and must outlive this object.
MiniGameHostScript::MiniGameHostScript(ScreenSystem& system, MiniGameScreen& host, int frame_ms,
                                       std::function<void()> step)
    : m_system(system), m_host(host), m_frame_ms(frame_ms > 0 ? frame_ms : 1), m_step(std::move(step))
{
}

// A given step replaces the system's tick rather than adding to it. A count of zero or less does
// nothing.
void MiniGameHostScript::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_step)
            m_step();
        else
            m_system.tick();
    }
}

bool MiniGameHostScript::run(const std::string& script, std::string& error)
{
    std::istringstream lines(script);
    std::string line;
    // Numbers start at 1 and count blank and comment lines too, so an error matches the script's
    // text. Commands before the failing line have already been played.
    for (int number = 1; std::getline(lines, line); ++number)
        if (!command(line, number, error))
            return false;
    return true;
}

void MiniGameHostScript::click(math::Point2i at)
{
    // The text built here parses for any two integers, so the error and the line number 0 go
    // unused.
    std::string ignored;
    (void)command("click " + std::to_string(at.x()) + " " + std::to_string(at.y()), 0, ignored);
}

bool MiniGameHostScript::command(const std::string& line, int number, std::string& error)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    // A line that is blank or holds just a comment succeeds without running an update step.
    if (!(in >> word))
        return true;
    int x = 0;
    int y = 0;
    if (word == "move" && in >> x >> y) {
        move(x, y);
    } else if ((word == "click" || word == "rclick") && in >> x >> y) {
        // Press and release fall in separate steps. With the closing step below, one click takes
        // three: after the move, the press and the release.
        const bool left = word == "click";
        move(x, y);
        frames(1);
        mouse(Tulo::InputKind::button_down, left ? Tulo::kClickLeft : Tulo::kClickRight);
        frames(1);
        mouse(Tulo::InputKind::button_up, left ? Tulo::kClickLeft : Tulo::kClickRight);
    } else if (word == "test") {
        press_test(true);
        frames(1);
        press_test(false);
    } else if (word == "button" && in >> word && (word == "down" || word == "up")) {
        press_test(word == "down");
    } else if (word == "key" && in >> x >> word && (word == "down" || word == "up")) {
        Tulo::InputEvent input;
        input.kind = word == "down" ? Tulo::InputKind::key_down : Tulo::InputKind::key_up;
        input.key = static_cast<std::uint32_t>(x);
        m_system.on_input(input);
    } else if (std::string name, state; word == "panel" && in >> name >> state && (state == "down" || state == "up")) {
        corvel::BasicButton* button = m_host.panel_button(name);
        if (!button) {
            error = "line " + std::to_string(number) + ": the host has no panel button " + name;
            return false;
        }
        button->set_pressed(state == "down");
    } else if (word == "down" || word == "up" || word == "rdown" || word == "rup") {
        const bool down = word == "down" || word == "rdown";
        mouse(down ? Tulo::InputKind::button_down : Tulo::InputKind::button_up,
              word == "down" || word == "up" ? Tulo::kClickLeft : Tulo::kClickRight);
    } else if (word == "wait" && in >> x && x >= 0) {
        // Rounds up to whole steps: with 17 ms frames, "wait 20" gives (20 + 16) / 17 = 2 steps
        // and "wait 0" gives none. Returning here skips the extra step below.
        frames((x + m_frame_ms - 1) / m_frame_ms);
        return true;
    } else {
        error = "line " + std::to_string(number) + " not understood: " + line;
        return false;
    }
    frames(1);
    return true;
}

void MiniGameHostScript::move(int x, int y)
{
    // Stored before the event is sent, because mouse() takes its coordinates from here.
    m_at = {x, y};
    mouse(Tulo::InputKind::mouse_move, 0);
}

void MiniGameHostScript::mouse(Tulo::InputKind kind, int button)
{
    Tulo::InputEvent input;
    input.kind = kind;
    input.x = m_at.x();
    input.y = m_at.y();
    input.button = button;
    m_system.on_input(input);
}

// Pipe move's water runs while the host's test check button is checked; the other games' test
// acts on the test button's press and release.
void MiniGameHostScript::press_test(bool down)
{
    if (m_host.type() == "pipe_move") {
        if (auto* check = dynamic_cast<corvel::ImageCheckButton*>(m_host.test_check_button()))
            check->set_checked(down);
    } else {
        m_host.test_button()->set_pressed(down);
    }
}

}  // namespace kovra::game::gui::demo
